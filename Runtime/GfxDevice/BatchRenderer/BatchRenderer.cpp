/*
 * Holds back consecutive draws that share a pass and a renderer type so that they can be drawn as
 * one group. Add flushes the pending group whenever either key changes, then queues the new
 * instance or, if it cannot batch, draws it immediately. Queued instances therefore all belong to
 * m_ActivePass and m_ActiveType, which Flush draws them with and then resets.
 */
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"

BatchRenderer::BatchRenderer() : m_BatchInstances(kMemDynamicArray) { m_BatchInstances.reserve(128); }

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels,
                        const Matrix4x4f& xform, int xformType)
{
    Add(renderer, renderer->GetRendererType(), subsetIndex, channels, xform, xformType);
}

void BatchRenderer::Add(BaseRenderer* renderer, RendererType rendererType, int subsetIndex,
                        const ChannelAssigns* channels, const Matrix4x4f& xform, int xformType)
{
    const std::uint8_t type = std::uint8_t(rendererType);
    if (channels != m_ActivePass || type != m_ActiveType)
    {
        Flush();
        m_ActivePass = channels;
        m_ActiveType = type;
    }

    const GfxDevice& device = GetGfxDevice();
    const RendererType kind = RendererType(type);
    // The kind test comes first, so a group renderer is looked up only for kinds that batch.
    const bool kindBatches = IsBatchedRendererKind(kind) && GetBatchGroupRenderer(kind).JoinsGroups(*renderer);
    const bool batchable = channels != nullptr && !device.IsPositionRequiredForTexGen() &&
                           !device.IsNormalRequiredForTexGen() &&
                           (channels->GetTargetMap() & (1u << kVertexCompVertex)) != 0 && kindBatches;
    const BatchInstance instance = {xform, renderer, subsetIndex, xformType};
    if (batchable)
    {
        m_BatchInstances.push_back(instance);
        return;
    }
    // The pending group stays as it is.
    if (channels != nullptr)
        RenderBatchInstance(instance, *channels);
}

void BatchRenderer::Flush()
{
    // Add queues only instances with non-null channels, so m_ActivePass is non-null whenever count
    // is above zero.
    const size_t count = m_BatchInstances.size();
    if (count == 1)
        RenderBatchInstance(m_BatchInstances[0], *m_ActivePass);
    else if (count > 1)
    {
        GetBatchGroupRenderer(RendererType(m_ActiveType)).RenderMultiple(m_BatchInstances.data(), count, *m_ActivePass);
    }
    m_BatchInstances.clear();
    m_ActivePass = nullptr;
    m_ActiveType = 0;
}
