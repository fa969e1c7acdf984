#pragma once
// MeshFilter: the component that names the mesh its game object draws; the
// mesh renderer next to it takes the mesh from here.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"

class MeshFilter : public Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, kMeshFilterClassID, Component)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    // Also hands the mesh to the game object's mesh renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }

    DECLARE_OBJECT_SERIALIZE()

private:
    PPtr<Mesh> m_Mesh;
};

DECLARE_CLASS_ENTRY(MeshFilter)

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Mesh", m_Mesh);
}
