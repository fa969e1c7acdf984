#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
const BatchRendererHooks kNoHooks = {nullptr, nullptr, nullptr};
const BatchRendererHooks* gHooks = &kNoHooks;

const int kParticleRenderModeMesh = 4;

void RenderOne(const BatchInstance& instance, const ChannelAssigns& channels)
{
    GetGfxDevice().SetWorldMatrixAndType(instance.xform, instance.xformType);
    instance.renderer->Render(instance.subsetIndex, channels);
}
} // namespace

void SetBatchRendererHooks(const BatchRendererHooks* hooks) { gHooks = hooks != nullptr ? hooks : &kNoHooks; }

const BatchRendererHooks& GetBatchRendererHooks() { return *gHooks; }

BatchRenderer::BatchRenderer() : m_BatchInstances(kMemDynamicArray) { m_BatchInstances.reserve(128); }

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels,
                        const Matrix4x4f& xform, int xformType)
{
    const std::uint8_t type = std::uint8_t(renderer->GetRendererType());
    if (channels != m_ActivePass || type != m_ActiveType)
    {
        Flush();
        m_ActivePass = channels;
        m_ActiveType = type;
    }

    const GfxDevice& device = GetGfxDevice();
    const BatchRendererHooks& hooks = *gHooks;
    const bool kindBatches =
        type == kRendererMesh ||
        (type == kRendererParticleSystem &&
         (hooks.getParticleRenderMode == nullptr || hooks.getParticleRenderMode(*renderer) != kParticleRenderModeMesh));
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
        RenderOne(instance, *channels);
}

void BatchRenderer::Flush()
{
    const size_t count = m_BatchInstances.size();
    if (count == 1)
        RenderOne(m_BatchInstances[0], *m_ActivePass);
    else if (count > 1)
    {
        const BatchRendererHooks& hooks = *gHooks;
        auto renderMultiple = m_ActiveType == kRendererParticleSystem ? hooks.renderMultipleParticles
                              : m_ActiveType == kRendererMesh         ? hooks.renderMultipleMeshes
                                                                      : nullptr;
        if (renderMultiple != nullptr)
            renderMultiple(m_BatchInstances.data(), count, *m_ActivePass);
        else
            for (const BatchInstance& instance : m_BatchInstances)
                RenderOne(instance, *m_ActivePass);
    }
    m_BatchInstances.clear();
    m_ActivePass = nullptr;
    m_ActiveType = 0;
}
