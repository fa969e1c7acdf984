// Sections: pass suitability; preparation; sort orders; batch keys; drawing.
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightConstants.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/PassSubmitter.h"
#include "Runtime/Camera/RenderLoops/RenderLoopDrawing.h"
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Pass indices share their word with the flags at bits 16 and 17, so only the low 8 bits are read
// as an index; PrepareObject caps the pass count at 256 to match.
const int kPassIndexMask = 0xFF;
const size_t kInitialBlockBytes = 8192;

int PassIndexOf(uint32_t data) { return int(data & kPassIndexMask); }
} // namespace

// ---- Pass suitability ----------------------------------------------------------------------------
bool IsVertexPassSuitable(int availableOptions, int requiredOptions, int lightMode, bool lightmapped,
                          bool rgbmLightmaps)
{
    // Every required bit has to be offered: with required 1 and available 0, 1 & ~0 is 1 and the
    // pass is refused. Light modes from the forward base mode upwards are refused whatever the
    // options.
    if ((requiredOptions & ~availableOptions) != 0 || lightMode >= Prismoda::kLightModeForwardBase)
        return false;
    // The three vertex modes exclude each other, so an object draws just the variant for its
    // lightmap state and encoding, while Always passes join in either way.
    switch (lightMode)
    {
    case Prismoda::kLightModeAlways: return true;
    case Prismoda::kLightModeVertex: return !lightmapped;
    case Prismoda::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
    case Prismoda::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
    default: return false;
    }
}

ForwardVertexRenderLoop::ForwardVertexRenderLoop()
    : objects(kMemRenderer), passes(kMemRenderer), customNames(kMemRenderer)
{
    objects.reserve(256);
    passes.reserve(256);
    lightBlock.Append(kInitialBlockBytes);
    lightBlock.Clear();
    scratchBlock.Append(kInitialBlockBytes);
    scratchBlock.Clear();
}

// ---- Preparation -----------------------------------------------------------------------------------
namespace
{
// Gathered once per run of the loop, so that all objects of a list are judged against the same
// options, light manager and lightmap settings.
struct PreparationState
{
    int availableOptions;
    const LightManager* lights;
    const LightmapSettings* lightmaps;
    bool rgbmLightmaps;
};

// An index past the lightmaps, or at a slot without a lightmap, draws unlit by lightmaps.
bool HasLightmapAt(const LightmapSettings* settings, int index)
{
    if (settings == nullptr || index < 0)
        return false;
    const std::vector<LightmapData>& maps = settings->GetLightmaps();
    return index < int(maps.size()) && maps[index].m_Lightmap.GetInstanceID() != 0;
}

// Appends one object record for every queue entry, even one that will draw nothing, because
// PerformRendering looks the record up by queue index. An early return merely leaves the entry
// without pass records.
void PrepareObject(ForwardVertexRenderLoop& loop, const PreparationState& state, int index)
{
    const RenderObjectData& entry = (*loop.queue)[index];
    const VisibleNode& node = *entry.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    const bool lightmapped = HasLightmapAt(state.lightmaps, renderer.GetLightmapIndex());
    loop.objects.push_back(ForwardObjectRecord{node.inverseScale, node.lodFade, 0, -1});
    ForwardObjectRecord& object = loop.objects.back();

    const Prismoda::IntShader* shader = GetRuntimeShaderOf(entry.shader);
    if (shader == nullptr)
        return;
    const int subShader =
        shader->GetPathSubShader(lightmapped ? Prismoda::kPathVertexLightmapped : Prismoda::kPathVertexLit);
    if (subShader < 0 || subShader >= shader->GetSubShaderCount())
        return;
    object.subShaderIndex = subShader;
    const Prismoda::SubShader& chosen = shader->GetSubShader(subShader);

    // The offset is taken before the lights are appended, so it marks the start of this object's
    // block. It also stays right if the storage moves while growing, where a pointer would not.
    object.lightBlockOffset = int32_t(loop.lightBlock.GetSize());
    if (state.lights != nullptr)
        FindVertexLightsForObject(*state.lights, node, lightmapped, loop.lightBlock, loop.scratchBlock);
    else
    {
        // Without a light manager a zeroed block still goes in, so drawing and SameLights read a
        // count of 0 instead of some other object's lights.
        const VertexLightsBlock none{0, 0};
        std::memcpy(loop.lightBlock.Append(sizeof(none)), &none, sizeof(none));
    }

    const int passCount = std::min(chosen.GetPassCount(), kPassIndexMask + 1);
    auto suitable = [&](int p) {
        const Prismoda::Pass& pass = *chosen.GetPass(p);
        return IsVertexPassSuitable(state.availableOptions, pass.RequiresSoftVegetation() ? 1 : 0,
                                    pass.GetLightMode(), lightmapped, state.rgbmLightmaps);
    };
    // Counting stops at two, since all that matters is whether there is more than one suitable
    // pass.
    int count = 0;
    for (int p = 0; p < passCount && count < 2; ++p)
        count += suitable(p) ? 1 : 0;
    const uint32_t multi = count == 2 ? kVertexPassMulti : 0;
    uint32_t first = kVertexPassFirst;
    for (int p = 0; p < passCount; ++p)
    {
        if (!suitable(p))
            continue;
        // With passes 0 and 2 suitable the records hold 0x30000 (index 0, first, multi) and
        // 0x20002 (index 2, multi); a lone pass 0 gives 0x10000.
        loop.passes.push_back(VertexPassRecord{index, uint32_t(p) | first | multi});
        first = 0;
    }
}

// ---- Sort orders -------------------------------------------------------------------------------------
int32_t InstanceIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// The rules both orders share after the queue (and, for transparent entries, the distance).
int CompareBatchRules(const VertexPassRecord& a, const VertexPassRecord& b, const RenderObjectData& x,
                      const RenderObjectData& y)
{
    // First passes go ahead of later ones. In the opaque order this puts the first passes of a
    // whole queue before any object's second pass.
    const bool firstA = (a.data & kVertexPassFirst) != 0, firstB = (b.data & kVertexPassFirst) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    if (x.lightmapIndex != y.lightmapIndex)
        return x.lightmapIndex < y.lightmapIndex ? -1 : 1;
    if (x.staticBatchIndex != y.staticBatchIndex)
        return x.staticBatchIndex < y.staticBatchIndex ? -1 : 1;
    // Both static batch indices are equal by now, so testing one is enough. Inside a static batch
    // the material index is ignored and the material itself decides next.
    if (x.staticBatchIndex == 0 && x.materialIndex != y.materialIndex)
        return x.materialIndex < y.materialIndex ? -1 : 1;
    const int32_t materialA = InstanceIDOf(x.material), materialB = InstanceIDOf(y.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    if (PassIndexOf(a.data) != PassIndexOf(b.data))
        return PassIndexOf(a.data) < PassIndexOf(b.data) ? -1 : 1;
    return 0;
}

// Batching outranks distance: within a queue, records that can share state are gathered, and
// distance only orders those the rules leave tied, larger sortDistance first.
struct OpaqueOrder
{
    const RenderObjectData* entries;
    bool operator()(const VertexPassRecord& a, const VertexPassRecord& b) const
    {
        const RenderObjectData& x = entries[a.objectIndex];
        const RenderObjectData& y = entries[b.objectIndex];
        if (x.queue != y.queue)
            return x.queue < y.queue;
        const int rules = CompareBatchRules(a, b, x, y);
        if (rules != 0)
            return rules < 0;
        if (x.sortDistance != y.sortDistance)
            return x.sortDistance > y.sortDistance;
        // std::sort may reorder equal elements, so the queue index settles the remaining ties and
        // keeps the result repeatable.
        return a.objectIndex < b.objectIndex;
    }
};

// Distance outranks batching here, smaller sortDistance first: -9 draws before -4 even if that
// splits a batch. The batch rules decide only between equal distances, such as the passes of one
// object.
struct TransparentOrder
{
    const RenderObjectData* entries;
    bool operator()(const VertexPassRecord& a, const VertexPassRecord& b) const
    {
        const RenderObjectData& x = entries[a.objectIndex];
        const RenderObjectData& y = entries[b.objectIndex];
        if (x.queue != y.queue)
            return x.queue < y.queue;
        if (x.sortDistance != y.sortDistance)
            return x.sortDistance < y.sortDistance;
        const int rules = CompareBatchRules(a, b, x, y);
        if (rules != 0)
            return rules < 0;
        return a.objectIndex < b.objectIndex;
    }
};
} // namespace

// Runs one list from start to end: clear the reused buffers, prepare each entry, sort the pass
// records, draw. The loop keeps plain pointers to renderLoop and queue, and records refer to
// entries by index, so the queue must not be reordered or resized between preparation and drawing.
void DoForwardVertexRenderLoop(ForwardVertexRenderLoop& loop, RenderLoop& renderLoop,
                               RenderObjectDataContainer& queue, bool opaque, bool linear)
{
    GetGfxDevice().ResetCombinerCache();
    loop.renderLoop = &renderLoop;
    loop.queue = &queue;
    loop.objects.clear();
    loop.passes.clear();
    loop.lightBlock.Clear();
    loop.scratchBlock.Clear();

    PreparationState state;
    state.availableOptions = GetAvailablePassOptions();
    state.lights = GetLightManagerPtr();
    state.lightmaps = GetLightmapSettingsPtr();
    state.rgbmLightmaps = HasRGBMLightmaps();

    for (int i = 0; i < int(queue.size()); ++i)
        PrepareObject(loop, state, i);

    if (opaque)
        std::sort(loop.passes.begin(), loop.passes.end(), OpaqueOrder{queue.data()});
    else
        std::sort(loop.passes.begin(), loop.passes.end(), TransparentOrder{queue.data()});

    RenderTexture* target = renderLoop.camera->GetCurrentTargetTexture();
    // A null target counts as able to take sRGB writes. In a linear list they are therefore off
    // only for a target whose GetSRGB is false.
    loop.PerformRendering(linear && (target == nullptr || target->GetSRGB()));
}

// ---- Batch keys ----------------------------------------------------------------------------------------
namespace
{
struct VertexBatchKey
{
    BatchKeyCommon common;
    // Points into the loop's lightBlock, so the key is usable only while that block is neither
    // cleared nor moved.
    const VertexLightsBlock* lights = nullptr;
};

bool SameLights(const VertexLightsBlock* a, const VertexLightsBlock* b)
{
    // Each object has its own block, so contents are compared and not addresses. Two empty lists
    // match; the same lights in another order do not, because memcmp goes by position.
    if (a == nullptr || b == nullptr || a->count != b->count)
        return false;
    return std::memcmp(a->GetLights(), b->GetLights(), sizeof(Light*) * a->count) == 0;
}

bool KeysMatch(const VertexBatchKey& a, const VertexBatchKey& b)
{
    return CommonKeysMatch(a.common, b.common) && SameLights(a.lights, b.lights);
}
} // namespace

// ---- Drawing ------------------------------------------------------------------------------------------
void ForwardVertexRenderLoop::PerformRendering(bool sRGBWrite)
{
    RenderLoop& loop = *renderLoop;
    GfxDevice& device = GetGfxDevice();
    PassSubmitter submitter(loop, batchRenderer, customNames);
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();

    device.SetViewMatrix(loop.worldToCameraMatrix);
    // The default key has null lights, which SameLights refuses, so the first record cannot match
    // it and starts a batch.
    VertexBatchKey previous;
    device.SetSRGBWrite(sRGBWrite);
    SetVertexLitLoopActive(true);

    for (const VertexPassRecord& record : passes)
    {
        const RenderObjectData& entry = (*queue)[record.objectIndex];
        const ForwardObjectRecord& object = objects[record.objectIndex];
        // Pass records exist only for objects that got a light block, so the offset is valid for
        // every record reached here.
        const VertexLightsBlock& block =
            *reinterpret_cast<const VertexLightsBlock*>(lightBlock.GetData() + object.lightBlockOffset);

        submitter.DrawRenderablesBefore(entry, true);

        const VertexBatchKey key{MakeBatchKeyCommon(entry, object, PassIndexOf(record.data)), &block};
        // Has to be tested before ContinueOrStartBatch, which may overwrite previous with this key
        // and hide the change.
        if (key.common.lightmapIndex != previous.common.lightmapIndex)
            device.ResetCombinerCache();
        const bool staticBatched = entry.staticBatchIndex != 0;
        // An object with several passes outside a static batch starts a new batch on each record,
        // even when the keys match; a static batched one may continue.
        submitter.ContinueOrStartBatch((staticBatched || (record.data & kVertexPassMulti) == 0) &&
                                           KeysMatch(key, previous),
                                       key, previous);

        // The device matrix is identity because the object's own transform travels to the batch
        // renderer through Add.
        device.SetWorldMatrix(Matrix4x4f());
        const Prismoda::SubShader& subShader =
            GetRuntimeShaderOf(entry.shader)->GetSubShader(object.subShaderIndex);
        // Must come before IsFirstOfBatch: a renderer with its own property values resets the
        // batch count here, which is what makes its pass get set again.
        const bool custom = submitter.SetupObject(renderSettings, entry, object, subShader, previous);
        const ChannelAssigns* channels =
            submitter.IsFirstOfBatch()
                ? submitter.SetupVertexLitPass(lightmaps, entry, key.common, block.count, block.GetLights())
                : submitter.GetBatchChannels();
        submitter.Add(entry, entry.visibleNode->worldMatrix, channels, custom);
    }

    // The last batch is still pending when the records run out, so it has to go out before the
    // vertex-lit flag and sRGB writes are switched off.
    submitter.Flush();
    SetVertexLitLoopActive(false);
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCameraMatrix);
    submitter.DrawRemainingRenderables();
}
