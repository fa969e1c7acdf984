#pragma once
// What the forward and the vertex-lit loops do alike for each pass record
// they draw: the camera renderables of a queue the record reaches, the key
// fields both batch keys hold, whether the record continues the pending
// batch, the object's ambient, LOD fade and own property values, the
// vertex-lit set-up of a batch's first record, and the add to the batch.
// Each loop keeps its own key, light set-up and pass choice.
//
// Sections: the shared key fields; the submitter.

#include <cstdint>

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopDrawing.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;
class LightmapSettings;
class RenderSettings;
namespace Prismoda
{
class SubShader;
}

// ---- The shared key fields -----------------------------------------------------------------------
// The fields of a batch key that do not depend on the loop's lights.
struct BatchKeyCommon
{
    int rendererType = -1;
    int transformType = 0;
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    const Material* material = nullptr;
    const Object* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    int lightmapIndex = -1;
    Vector4f lightmapTilingOffset;
};

BatchKeyCommon MakeBatchKeyCommon(const RenderObjectData& entry, const ForwardObjectRecord& object, int passIndex);
// Inverse scales within 0.000001, LOD fades within 0.0625, the tiling and
// offset exactly equal, everything else the same.
bool CommonKeysMatch(const BatchKeyCommon& a, const BatchKeyCommon& b);

// ---- The submitter -----------------------------------------------------------------------------------
class PassSubmitter
{
public:
    PassSubmitter(RenderLoop& loop, BatchRenderer& batchRenderer, dynamic_array<int>& customNames);

    // When entry's queue is above the last queue drawn: the pending batch
    // goes out and the camera renderables up to that queue draw, with the
    // vertex-lit-loop flag clear around them when clearVertexLitFlag.
    void DrawRenderablesBefore(const RenderObjectData& entry, bool clearVertexLitFlag);

    // A record that continues the pending batch counts in it; any other
    // flushes it and starts a new one under key.
    template <class Key>
    void ContinueOrStartBatch(bool continues, const Key& key, Key& previous)
    {
        if (continues)
        {
            ++m_BatchCount;
            return;
        }
        m_BatchRenderer.Flush();
        previous = key;
        m_BatchCount = 0;
    }
    bool IsFirstOfBatch() const { return m_BatchCount <= 0; }

    // The ambient, the LOD fade, then the renderer's own values for the
    // sub-shader's properties. A renderer with values of its own flushes the
    // batch and starts one that no later key continues; true then.
    template <class Key>
    bool SetupObject(const RenderSettings* renderSettings, const RenderObjectData& entry,
                     const ForwardObjectRecord& object, const Prismoda::SubShader& subShader, Key& previous)
    {
        if (!SetupObjectValues(renderSettings, entry, object, subShader))
            return false;
        previous.common.material = nullptr;
        return true;
    }

    // A batch's first vertex-lit record: identity world matrix, the
    // lightmaps with their matrix and the vertex lights, then the pass.
    const ChannelAssigns* SetupVertexLitPass(const LightmapSettings* lightmaps, const RenderObjectData& entry,
                                             const BatchKeyCommon& key, int lightCount, Light* const* lights);
    // Sets the pass and keeps its channels for the batch's later records.
    const ChannelAssigns* SetPass(const RenderObjectData& entry, const BatchKeyCommon& key);
    const ChannelAssigns* GetBatchChannels() const { return m_BatchChannels; }

    // Adds the draw (none without channels); a renderer's own values stay in
    // the material only for its draw.
    void Add(const RenderObjectData& entry, const Matrix4x4f& worldMatrix, const ChannelAssigns* channels,
             bool customProperties);
    // Puts back what the renderer's own values replaced.
    void RestoreCustomProperties() { m_CustomTarget.Restore(); }

    void Flush() { m_BatchRenderer.Flush(); }
    // The camera renderables not yet drawn whose key is below the list's end.
    void DrawRemainingRenderables();

private:
    bool SetupObjectValues(const RenderSettings* renderSettings, const RenderObjectData& entry,
                           const ForwardObjectRecord& object, const Prismoda::SubShader& subShader);

    RenderLoop& m_Loop;
    BatchRenderer& m_BatchRenderer;
    dynamic_array<int>& m_CustomNames;
    RenderableCursor m_Renderables;
    DrawOnlyPropertyTarget m_CustomTarget;
    const ChannelAssigns* m_BatchChannels = nullptr;
    int m_BatchCount = 0;
    int32_t m_LastQueue;
};
