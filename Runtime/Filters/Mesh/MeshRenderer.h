#pragma once
// MeshRenderer: draws the mesh its game object's mesh filter hands over, one
// submesh per material. Runs of mesh renderers sharing a pass come back from
// the batch renderer to RenderMultiple, which joins them into static batches
// (submeshes of one combined mesh) or dynamic batches (small meshes moved to
// world space on the processor). While the world scale is non-uniform the
// renderer draws a private copy of its mesh with that scale baked in.
//
// Sections: the class; drawing one submesh (DrawMesh, DrawMeshRaw); transfer.

#include <cstddef>

#include "Runtime/Filters/BatchInstance.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"

class ChannelAssigns;
class VBO;

// ---- The class -----------------------------------------------------------------------------------
class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, kMeshRendererClassID, Renderer)
public:
    // The hide flags of the scaled copy: hidden, not saved.
    enum : int { kScaledMeshHideFlags = 13 };

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void FinishLoad(int mode) override;
    // Leaves the scene, then frees the scaled copy.
    void Deactivate(int operation) override;

    // ---- Drawing ----
    // The caller has set the world matrix; the current pass gives the channels.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // The batch renderer's group drawing for mesh renderers (count >= 2).
    static void RenderMultiple(const BatchInstance* instances, std::size_t count, const ChannelAssigns& channels);
    // 0 without subset indices or mesh, else the cached mesh's instance ID.
    int GetStaticBatchIndex() const override;
    void UpdateLocalAABB() override;

    // ---- The mesh ----
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // The resolved mesh (null when none or deleted).
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // What every draw path draws: the scaled copy while the world scale is
    // non-uniform, else the cached mesh. Builds or frees the copy.
    Mesh* GetRenderMesh();
    // The copy, when one exists (for tests and tools).
    Mesh* GetScaledMesh() const;
    void UpdateCachedMesh();

    // ---- Messages ----
    void OnTransformChanged(int changeMask);
    void OnDidModifyMeshBounds();
    void OnDidModifyMeshDelete();
    void OnDidModifyMesh();

    DECLARE_OBJECT_SERIALIZE()

private:
    struct ScaledMeshCopy
    {
        Matrix4x4f scale;
        Mesh* mesh;
    };

    void FreeScaledMesh();

    ListNode<Object> m_MeshUsersNode;
    Mesh* m_CachedMesh;
    // Not stored: the filter hands it over.
    PPtr<Mesh> m_Mesh;
    ScaledMeshCopy* m_ScaledMesh;
    bool m_ScaleDirty;
    bool m_MeshDirty;
};

DECLARE_CLASS_ENTRY(MeshRenderer)

// Small enough to be copied into a dynamic batch: no mesh compression,
// indices present, at most 300 vertices and (channels in mask) x vertices <= 900.
bool IsDynamicBatchable(const Mesh& mesh, std::uint32_t channelMask, std::uint32_t vertexCount);

// ---- Drawing one submesh -----------------------------------------------------------------------------
// The submesh a subset index selects: the last one for an index past the end
// (or a negative one); null for a mesh without submeshes, which draws nothing.
const SubMesh* GetClampedSubMesh(const Mesh& mesh, int subsetIndex);
// Draws through the mesh's shared buffer for the channels the pass reads.
void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, int subsetIndex);
void DrawMeshRaw(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subsetIndex);

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
