#pragma once
// BatchRenderer: the render loops pass each (renderer, sub-mesh, pass)
// through it, and it collects consecutive mesh renderers, or consecutive
// particle renderers, that share a pass, then hands them over as one group
// to the renderer kind's group drawing (which batches them through the
// device). What cannot be batched is drawn at once. A BatchRenderer lives
// on the render loop's stack for one pass over the visible objects; the loop
// calls Flush at the end.
//
// Sections: records; group drawing, one entry per renderer kind; the batch renderer.

#include <cstddef>

#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Filters/BatchInstance.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

class ChannelAssigns;

// ---- Records -------------------------------------------------------------------------------------
// BatchInstance lives beside the renderer interface (Runtime/Filters/BatchInstance.h).

// ---- Group drawing, one entry per renderer kind ---------------------------------------------
// Installed by the area that owns the kind (meshes, particle systems), one
// entry each. A kind whose entry is not installed has the Null one: every
// renderer joins a group and a group is drawn one instance at a time.
class BatchGroupRenderer
{
public:
    virtual ~BatchGroupRenderer() = default;
    // False keeps the renderer out of every group (mesh particles, render mode 4).
    virtual bool JoinsGroups(const BaseRenderer& renderer) = 0;
    // MeshRenderer::RenderMultiple and ParticleSystemRenderer::RenderMultiple.
    virtual void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) = 0;
};

class NullBatchGroupRenderer : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer&) override { return true; }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override;
};

// The kinds that are drawn in groups: kRendererMesh and kRendererParticleSystem.
bool IsBatchedRendererKind(RendererType kind);
// The caller keeps ownership; null puts the Null entry back. A kind that is
// not drawn in groups takes no entry.
void SetBatchGroupRenderer(RendererType kind, BatchGroupRenderer* renderer);
// The kind's installed entry, else the Null one.
BatchGroupRenderer& GetBatchGroupRenderer(RendererType kind);
bool IsBatchGroupRendererInstalled(RendererType kind);

// ---- The batch renderer ------------------------------------------------------------------------------
class BatchRenderer
{
public:
    BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // The channels stay alive until the group is flushed (the pass's assignment).
    void Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels, const Matrix4x4f& xform,
             int xformType);
    // Draws and empties the pending group.
    void Flush();

    size_t GetPendingCount() const { return m_BatchInstances.size(); }

private:
    dynamic_array<BatchInstance> m_BatchInstances;
    const ChannelAssigns* m_ActivePass = nullptr;
    std::uint8_t m_ActiveType = 0;
};
