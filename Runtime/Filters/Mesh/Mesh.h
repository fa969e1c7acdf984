#pragma once
// Mesh, as far as the filters need it: a named asset that mesh filters and
// mesh renderers refer to. Vertex data, submeshes and bounds belong to the
// meshes area, which extends this class.

#include "Runtime/BaseClasses/NamedObject.h"

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, kMeshClassID, NamedObject)
public:
    Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~Mesh() override {}

    DECLARE_OBJECT_SERIALIZE()
};

DECLARE_CLASS_ENTRY(Mesh)

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
