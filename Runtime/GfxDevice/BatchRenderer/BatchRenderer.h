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
#include "Runtime/Filters/BatchGroupRenderer.h"
#include "Runtime/Filters/BatchInstance.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

class ChannelAssigns;

// ---- Records -------------------------------------------------------------------------------------
// BatchInstance lives beside the renderer interface (Runtime/Filters/BatchInstance.h).

// ---- Group drawing, one entry per renderer kind ---------------------------------------------
// BatchGroupRenderer lives beside the renderer interface (Runtime/Filters/BatchGroupRenderer.h).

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
    // The same with the renderer's type as the caller copied it, so that a
    // renderer joining a group is not read until the group is drawn.
    void Add(BaseRenderer* renderer, RendererType type, int subsetIndex, const ChannelAssigns* channels,
             const Matrix4x4f& xform, int xformType);
    // Draws and empties the pending group.
    void Flush();

    size_t GetPendingCount() const { return m_BatchInstances.size(); }

private:
    dynamic_array<BatchInstance> m_BatchInstances;
    const ChannelAssigns* m_ActivePass = nullptr;
    std::uint8_t m_ActiveType = 0;
};
