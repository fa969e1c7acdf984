#pragma once
// MeshRenderer: the renderer of a mesh filter's mesh. Drawing and the mesh
// bounds belong to the meshes area, which extends this class.

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, kMeshRendererClassID, Renderer)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }

    DECLARE_OBJECT_SERIALIZE()

private:
    // Not stored: the filter hands it over.
    PPtr<Mesh> m_Mesh;
};

DECLARE_CLASS_ENTRY(MeshRenderer)

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
