/*
 * Turns a loop's sorted pass records into batched draws, interleaved with the camera's renderables
 * by queue. For each record the loop lets lower renderables draw, continues or starts a batch,
 * applies the object's values, sets the pass if the record opens a batch, and adds the draw. The
 * batch count and the kept channels carry over between these calls, so their order matters. After
 * the last record the loop flushes and draws the remaining renderables.
 */
#include "Runtime/Camera/RenderLoops/PassSubmitter.h"

#include <cmath>

#include "Runtime/Camera/LightConstants.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// ---- The shared key fields -----------------------------------------------------------------------
BatchKeyCommon MakeBatchKeyCommon(const RenderObjectData& entry, const ForwardObjectRecord& object, int passIndex)
{
    BatchKeyCommon key;
    key.rendererType = entry.rendererType;
    key.transformType = entry.transformType;
    key.inverseScale = object.inverseScale;
    key.lodFade = object.lodFade;
    key.material = entry.material;
    key.shader = entry.shader;
    key.subShaderIndex = object.subShaderIndex;
    key.passIndex = passIndex;
    key.lightmapIndex = entry.lightmapIndex;
    key.lightmapTilingOffset = entry.lightmapTilingOffset;
    return key;
}

bool CommonKeysMatch(const BatchKeyCommon& a, const BatchKeyCommon& b)
{
    // Callers compare with the key that opened the batch, so small differences cannot add up:
    // after a fade of 0.50, 0.55 continues (0.05 apart) but 0.60 starts a new batch (0.10 apart).
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && a.subShaderIndex == b.subShaderIndex && a.passIndex == b.passIndex &&
           a.lightmapIndex == b.lightmapIndex && std::fabs(a.inverseScale - b.inverseScale) < 0.000001f &&
           std::fabs(a.lodFade - b.lodFade) < 0.0625f && a.lightmapTilingOffset.x == b.lightmapTilingOffset.x &&
           a.lightmapTilingOffset.y == b.lightmapTilingOffset.y &&
           a.lightmapTilingOffset.z == b.lightmapTilingOffset.z && a.lightmapTilingOffset.w == b.lightmapTilingOffset.w;
}

// ---- The submitter -----------------------------------------------------------------------------------
PassSubmitter::PassSubmitter(RenderLoop& loop, BatchRenderer& batchRenderer, dynamic_array<int>& customNames)
    : m_Loop(loop), m_BatchRenderer(batchRenderer), m_CustomNames(customNames),
      m_Renderables(GetRenderManagerPtr()), m_LastQueue(loop.queueStart)
{
}

void PassSubmitter::DrawRenderablesBefore(const RenderObjectData& entry, bool clearVertexLitFlag)
{
    // Relies on records arriving in rising queue order; further records of the same queue return
    // here.
    if (entry.queue <= m_LastQueue)
        return;
    m_BatchRenderer.Flush();
    if (clearVertexLitFlag)
        SetVertexLitLoopActive(false);
    m_Renderables.DrawUpTo(m_Loop.queueStart, entry.queue, true);
    if (clearVertexLitFlag)
        SetVertexLitLoopActive(true);
    m_BatchCount = 0;
    m_LastQueue = entry.queue;
}

bool PassSubmitter::SetupObjectValues(const RenderSettings* renderSettings, const RenderObjectData& entry,
                                      const ForwardObjectRecord& object, const Prismoda::SubShader& subShader)
{
    if (renderSettings != nullptr)
        renderSettings->SetupAmbient();
    SetupLODFade(GetGfxDevice(), object.lodFade, object.inverseScale);
    m_CustomTarget.Bind(*entry.material);
    // The flag is tested first, so values are applied only for renderers marked as having them. If
    // none apply, the pending batch carries on.
    if ((entry.flags & kRenderObjectHasCustomProperties) == 0 ||
        !ApplyCustomPropertiesForDraw(m_CustomNames, *entry.renderer, subShader, m_CustomTarget))
        return false;
    m_BatchRenderer.Flush();
    // A zero count makes this record the first of its batch, so the caller sets the pass again
    // while the renderer's values are in the material.
    m_BatchCount = 0;
    return true;
}

const ChannelAssigns* PassSubmitter::SetupVertexLitPass(const LightmapSettings* lightmaps,
                                                        const RenderObjectData& entry, const BatchKeyCommon& key,
                                                        int lightCount, Light* const* lights)
{
    GetGfxDevice().SetWorldMatrix(Matrix4x4f());
    // The result can be ignored, since the call switches the keywords for objects without
    // lightmaps too.
    SetupLightmaps(lightmaps, entry.lightmapIndex, key.lightmapTilingOffset, true);
    SetupVertexLights(lightCount, lights);
    return SetPass(entry, key);
}

const ChannelAssigns* PassSubmitter::SetPass(const RenderObjectData& entry, const BatchKeyCommon& key)
{
    // Null channels are kept as well, so later records of the batch also skip their draws in Add.
    m_BatchChannels = SetPassWithShader(*entry.material, key.passIndex, *entry.shader, key.subShaderIndex);
    return m_BatchChannels;
}

void PassSubmitter::Add(const RenderObjectData& entry, const Matrix4x4f& worldMatrix, const ChannelAssigns* channels,
                        bool customProperties)
{
    if (channels != nullptr)
        m_BatchRenderer.Add(entry.renderer, RendererType(entry.rendererType), entry.subsetIndex, channels,
                            worldMatrix, entry.transformType);
    if (customProperties)
    {
        // The draw has to go out before the material gets its old values back. This runs even
        // without channels, so the values never leak into the next record.
        m_BatchRenderer.Flush();
        m_CustomTarget.Restore();
    }
}

void PassSubmitter::DrawRemainingRenderables()
{
    // Covers renderables above the last record's queue, and the whole range when the list had no
    // records.
    m_Renderables.DrawUpTo(m_Loop.queueStart, m_Loop.queueEnd, false);
}
