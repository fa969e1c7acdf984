#pragma once
// BatchGroupRenderer: how the batch renderer (Runtime/GfxDevice/BatchRenderer)
// draws a group of renderers of one kind, one entry per kind. Installed by
// the area that owns the kind: the filters module the meshes', the particle
// systems theirs. A kind whose entry is not installed has the Null one: every
// renderer joins a group and a group is drawn one instance at a time.
//
// Sections: the interface; the installer.

#include <cstddef>

#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Filters/BatchInstance.h"

class ChannelAssigns;

// ---- The interface -------------------------------------------------------------------------
class BatchGroupRenderer
{
public:
    virtual ~BatchGroupRenderer() = default;
    // False keeps the renderer out of every group (mesh particles, render mode 4).
    virtual bool JoinsGroups(const BaseRenderer& renderer) = 0;
    // MeshRenderer::RenderMultiple and ParticleSystemRenderer::RenderMultiple.
    virtual void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) = 0;
};

// Draws one instance at its matrix, as the Null entry draws each of a group.
void RenderBatchInstance(const BatchInstance& instance, const ChannelAssigns& channels);

class NullBatchGroupRenderer : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer&) override { return true; }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override;
};

// ---- The installer ----------------------------------------------------------------------------
// The kinds that are drawn in groups: kRendererMesh and kRendererParticleSystem.
bool IsBatchedRendererKind(RendererType kind);
// The caller keeps ownership; null puts the Null entry back. A kind that is
// not drawn in groups takes no entry.
void SetBatchGroupRenderer(RendererType kind, BatchGroupRenderer* renderer);
// The kind's installed entry, else the Null one.
BatchGroupRenderer& GetBatchGroupRenderer(RendererType kind);
bool IsBatchGroupRendererInstalled(RendererType kind);
