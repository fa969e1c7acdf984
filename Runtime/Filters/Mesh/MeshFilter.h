#pragma once
// MeshFilter: the component that names the mesh its game object shows. It
// owns no geometry; the mesh renderer of the same game object draws the mesh
// and receives it from here whenever either of the two arrives last: when
// the filter's mesh is set, when the filter finishes loading and when any
// component is added to the game object. Older data name the field
// "m_LodMesh" of type "PPtr<LodMesh>"; both names are registered as renames.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"

class MeshFilter : public Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, kMeshFilterClassID, Component)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    void FinishLoad(int mode) override;

    // Also hands the mesh to the game object's mesh renderer (a renderer of
    // exactly that class: a skinned mesh renderer keeps its own mesh).
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    // Hands the mesh over unless the renderer already holds it, so a
    // reload does not clear a statically batched renderer's subsets.
    void AssignMeshToRenderer();

    DECLARE_OBJECT_SERIALIZE()

private:
    PPtr<Mesh> m_Mesh;
};

DECLARE_CLASS_ENTRY(MeshFilter)

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Mesh", m_Mesh, 0x800);
}
