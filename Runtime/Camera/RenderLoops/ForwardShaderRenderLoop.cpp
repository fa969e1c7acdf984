// Sections: pass suitability; preparation; sort orders; batch keys; gathering;
// shadow maps; drawing; screen-space shadows.
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightConstants.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/PassSubmitter.h"
#include "Runtime/Camera/RenderLoops/RenderLoopDrawing.h"
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

namespace
{
const int kPassIndexMask = 0xFF;
const int kLightModeShift = 8;
const size_t kInitialBlockBytes = 8192;

// Data of 0x01000402 gives pass 2 and light mode 4; the masks drop the flag bits above them.
int PassIndexOf(uint32_t data) { return int(data & kPassIndexMask); }
int LightModeOf(uint32_t data) { return int((data >> kLightModeShift) & 0xFF); }
} // namespace

// ---- Pass suitability ----------------------------------------------------------------------------
bool IsForwardPassSuitable(int availableOptions, int requiredOptions, int lightMode, bool lightmapped,
                           bool rgbmLightmaps, bool vertexLitTechnique, bool hasAdditiveLights)
{
    // Each option bit the pass requires must be available: required 1 with available 0 leaves 1
    // and rules the pass out, while a pass that requires nothing gets through.
    if ((requiredOptions & ~availableOptions) != 0)
        return false;
    if (vertexLitTechnique)
    {
        // For any object exactly one of the three vertex modes suits: the plain one without a
        // lightmap, otherwise the one for the lightmap encoding in use. A pass of another mode,
        // forward ones included, is not drawn by a vertex-lit technique.
        switch (lightMode)
        {
        case Prismoda::kLightModeAlways: return true;
        case Prismoda::kLightModeVertex: return !lightmapped;
        case Prismoda::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
        case Prismoda::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
        default: return false;
        }
    }
    // Additive passes are left out for an object without pixel lights, so they make no record to
    // sort. Shadow collector passes fall to the default; CollectScreenSpaceShadows looks them up
    // itself.
    switch (lightMode)
    {
    case Prismoda::kLightModeAlways:
    case Prismoda::kLightModeForwardBase: return true;
    case Prismoda::kLightModeForwardAdd: return hasAdditiveLights;
    default: return false;
    }
}

bool HasRGBMLightmaps()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    return caps.maxTexUnits >= 3 && caps.hasRGBMLightmaps;
}

ForwardShaderRenderLoop::ForwardShaderRenderLoop()
    : objects(kMemRenderer), passes(kMemRenderer), shadowedLights(kMemRenderer),
      collectorList(kMemRenderer), customNames(kMemRenderer)
{
    objects.reserve(256);
    passes.reserve(256);
    // Both blocks start with room for a frame of typical objects, so a
    // camera's first frame does not grow them.
    lightBlock.Append(kInitialBlockBytes / 2);
    lightBlock.Clear();
    scratchBlock.Append(kInitialBlockBytes / 2);
    scratchBlock.Clear();
}

// ---- Preparation -----------------------------------------------------------------------------------
namespace
{
// What stays the same for all objects of one list, read once before the preparation loop.
// PrepareObject copies the settings and fills in the flags that depend on the object.
struct PreparationState
{
    int availableOptions;
    // May be null; objects then get an empty light block.
    const LightManager* lights;
    ForwardLightsSettings settings;
    bool rgbmLightmaps;
    bool shadowsOn;
    float shadowDistance;
};

// The sub-shader a shader draws with depends only on the shader and whether
// the object is lightmapped; neighbouring entries mostly share both, so the
// last choice is kept for the run.
struct SubShaderChoice
{
    const Object* shaderObject = nullptr;
    bool lightmapped = false;
    const Prismoda::IntShader* shader = nullptr;
    int subShader = -1;
    bool vertexLit = false;
};

const SubShaderChoice& ChooseSubShader(SubShaderChoice& last, Object* shaderObject, bool lightmapped)
{
    // A null shader object is never answered from the kept choice, because the fresh state holds
    // null as well and would look like a match.
    if (last.shaderObject == shaderObject && last.lightmapped == lightmapped && shaderObject != nullptr)
        return last;
    last = SubShaderChoice{shaderObject, lightmapped, GetRuntimeShaderOf(shaderObject), -1, false};
    const Prismoda::IntShader* shader = last.shader;
    if (shader == nullptr)
        return last;
    // The forward path is tried first. Only without it does the shader fall back to a vertex-lit
    // path, chosen by whether the object is lightmapped.
    int subShader = shader->GetPathSubShader(Prismoda::kPathForward);
    if (subShader < 0)
    {
        last.vertexLit = true;
        subShader = shader->GetPathSubShader(lightmapped ? Prismoda::kPathVertexLightmapped : Prismoda::kPathVertexLit);
    }
    // An index outside the shader's sub-shaders becomes -1 too, so callers have a single value to
    // test before they index with it.
    last.subShader = subShader < 0 || subShader >= shader->GetSubShaderCount() ? -1 : subShader;
    return last;
}

void AppendEmptyLightBlock(MemoryBlock& block, const ColorRGBAf&)
{
    // A zeroed block has no main light, zero light counts and zero SH coefficients, so the code
    // that follows can read a block for the object as in the normal case.
    ObjectLightBlock* empty = reinterpret_cast<ObjectLightBlock*>(block.Append(sizeof(ObjectLightBlock)));
    std::memset(empty, 0, sizeof(ObjectLightBlock));
}

void GrowBounds(Vector3f& min, Vector3f& max, const AABB& box)
{
    const Vector3f boxMin = box.GetMin(), boxMax = box.GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        // The loop's box starts inverted at plus and minus infinity, so the first box replaces it
        // entirely. fmin and fmax return the other operand when one is NaN, so a NaN coordinate
        // leaves the box as it was.
        min[axis] = std::fmin(min[axis], boxMin[axis]);
        max[axis] = std::fmax(max[axis], boxMax[axis]);
    }
}

// An object in the shadow range: drawn into the screen-space shadows, and
// when it receives shadows its bounds grow the boxes the lights' maps cover.
void CollectShadowReceiver(ForwardShaderRenderLoop& loop, const PreparationState& state, int index,
                           const VisibleNode& node, bool receivesShadows, const Prismoda::SubShader& subShader,
                           const ObjectLightBlock& block, Light*& mainShadowLight)
{
    loop.collectorList.push_back(index);
    if (!receivesShadows)
        return;
    Light* main = block.mainLight;
    // The first receiver whose main light casts shadows decides the one main shadow light of the
    // list. Receivers with another main light neither change it nor grow its box, and their base
    // pass draws without the main map.
    if (main != nullptr && main->GetShadowSettings().m_Type != 0 && mainShadowLight == nullptr)
        mainShadowLight = main;
    if (main != nullptr && main == mainShadowLight)
        GrowBounds(loop.receiverMin, loop.receiverMax, node.worldAABB);
    if (!subShader.HasForwardAddShadows() || block.pixelLightCount < 1)
        return;
    Light* const* lights = block.GetPixelLights();
    for (int k = 0; k < block.pixelLightCount; ++k)
    {
        Light* light = lights[k];
        if (light->GetShadowSettings().m_Type == 0)
            continue;
        // One record per light: later receivers of the same light grow its box instead of adding a
        // second record, so each light's map is rendered once.
        ForwardShadowedLight* found = nullptr;
        for (ForwardShadowedLight& record : loop.shadowedLights)
            if (record.light == light)
                found = &record;
        if (found != nullptr)
        {
            GrowBounds(found->boundsMin, found->boundsMax, node.worldAABB);
            continue;
        }
        if (light->GetType() != kLightDirectional)
        {
            const Vector3f viewPosition = loop.renderLoop->worldToCameraMatrix.MultiplyPoint3(light->GetWorldPosition());
            // The camera looks down negative Z, so -z is the distance ahead of it. A light 60
            // ahead with a range of 10 begins at 50 and is skipped when the shadow distance is 40.
            // It gets no record then and draws without shadows.
            if (-viewPosition.z - light->GetRange() > state.shadowDistance)
                continue;
        }
        // The box starts as this receiver's bounds. The matrix and the map stay unset until
        // RenderForwardShadowMaps fills them.
        loop.shadowedLights.push_back(
            ForwardShadowedLight{Matrix4x4f(), node.worldAABB.GetMin(), node.worldAABB.GetMax(), light, nullptr});
    }
}

// Neighbouring objects mostly get the same lights: an object whose block
// equals the last one kept, field for field, shares it, so the sorted passes
// read a few blocks instead of one per object.
struct KeptLightBlock
{
    // Byte offset of the last block kept, -1 before the first. An offset stays valid when the
    // storage grows, which a pointer might not.
    int32_t offset = -1;
};

bool SameLightBlock(const ObjectLightBlock& a, const ObjectLightBlock& b)
{
    // Floats are compared by their bits, so 0 and -0 count as different and a NaN equals the same
    // NaN. Sharing therefore hands an object exactly the values it would have had in its own
    // block.
    if (a.mainLight != b.mainLight || a.pixelLightCount != b.pixelLightCount ||
        a.vertexLightCount != b.vertexLightCount || std::memcmp(&a.pixelFade, &b.pixelFade, sizeof(float)) != 0 ||
        std::memcmp(&a.vertexFade, &b.vertexFade, sizeof(float)) != 0 || std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0)
        return false;
    // The counts were found equal above, so both pointer lists have the length computed from the
    // first block.
    return std::memcmp(a.GetLights(), b.GetLights(), sizeof(Light*) * size_t(a.pixelLightCount + a.vertexLightCount)) ==
           0;
}

void ShareLightBlock(MemoryBlock& lightBlock, KeptLightBlock& kept, ForwardObjectRecord& object)
{
    const uint8_t* data = lightBlock.GetData();
    const ObjectLightBlock& block = *reinterpret_cast<const ObjectLightBlock*>(data + object.lightBlockOffset);
    if (kept.offset >= 0 && SameLightBlock(*reinterpret_cast<const ObjectLightBlock*>(data + kept.offset), block))
    {
        // The object's block must be the last one appended: cutting the size back to its offset
        // then removes that block alone. With the kept block at 0 and the new one at 200, the size
        // returns to 200 and the object points at 0.
        lightBlock.SetSize(size_t(object.lightBlockOffset));
        object.lightBlockOffset = kept.offset;
        return;
    }
    kept.offset = object.lightBlockOffset;
}

void PrepareObject(ForwardShaderRenderLoop& loop, const PreparationState& state, SubShaderChoice& lastChoice,
                   KeptLightBlock& keptBlock, int index, Light*& mainShadowLight)
{
    const RenderObjectData& entry = (*loop.queue)[index];
    const VisibleNode& node = *entry.visibleNode;
    // Indices from 254 up mean no lightmap: 253 is lightmapped, 254 is not.
    const bool lightmapped = entry.lightmapIndex < 254;
    // Each queue entry gets a record, even if it is not drawn, because loop.objects is indexed by
    // the queue's index.
    loop.objects.push_back(ForwardObjectRecord{node.inverseScale, node.lodFade, 0, -1});
    ForwardObjectRecord& object = loop.objects.back();

    const SubShaderChoice& choice = ChooseSubShader(lastChoice, entry.shader, lightmapped);
    // Without a usable sub-shader the object files no passes, so the drawing loop never reaches
    // its light block or its shader.
    if (choice.subShader < 0)
        return;
    const bool vertexLit = choice.vertexLit;
    object.subShaderIndex = choice.subShader;
    const Prismoda::SubShader& chosen = choice.shader->GetSubShader(choice.subShader);

    ForwardLightsSettings settings = state.settings;
    settings.objectLightmapped = lightmapped;
    settings.vertexLitOnly = vertexLit;
    // A forward sub-shader without an additive pass has nothing to draw further pixel lights with,
    // and the light search has to know that when it sorts lights into pixel and vertex ones.
    settings.noAddPasses = !vertexLit && !chosen.HasForwardAdd();
    object.lightBlockOffset = int32_t(loop.lightBlock.GetSize());
    if (state.lights != nullptr)
        FindForwardLightsForObject(*state.lights, node, entry.layer, settings, loop.lightBlock, loop.scratchBlock);
    else
        AppendEmptyLightBlock(loop.lightBlock, settings.ambient);
    ShareLightBlock(loop.lightBlock, keptBlock, object);
    // Read only after ShareLightBlock, which may have moved the object's offset to the kept block.
    // The reference stays good for the rest of this call, as nothing more is appended to the light
    // block here.
    const ObjectLightBlock& block =
        *reinterpret_cast<const ObjectLightBlock*>(loop.lightBlock.GetData() + object.lightBlockOffset);
    // The main light does not count here: an object lit by it alone needs no additive pass.
    const bool hasAdditiveLights = block.pixelLightCount != 0;

    if (state.shadowsOn && IsInShadowRange(loop.renderLoop->shadowCullData, node.worldAABB))
    {
        object.receivesShadows = (entry.flags & kRenderObjectReceivesShadows) != 0;
        CollectShadowReceiver(loop, state, index, node, object.receivesShadows, chosen, block, mainShadowLight);
    }

    // The record holds the pass index in eight bits, so passes from index 256 on are left out.
    const int passCount = std::min(chosen.GetPassCount(), kPassIndexMask + 1);
    // This first walk only has to tell one suitable pass from several, so it stops at two. It
    // comes before the filing because the first record filed already carries the flag.
    int suitable = 0;
    for (int p = 0; p < passCount && suitable < 2; ++p)
    {
        const Prismoda::Pass& pass = *chosen.GetPass(p);
        if (IsForwardPassSuitable(state.availableOptions, pass.RequiresSoftVegetation() ? 1 : 0, pass.GetLightMode(),
                                  lightmapped, state.rgbmLightmaps, vertexLit, hasAdditiveLights))
            ++suitable;
    }
    const uint32_t multi = suitable == 2 ? kForwardPassMulti : 0;
    uint32_t first = kForwardPassFirst;
    for (int p = 0; p < passCount; ++p)
    {
        const Prismoda::Pass& pass = *chosen.GetPass(p);
        const int lightMode = pass.GetLightMode();
        if (!IsForwardPassSuitable(state.availableOptions, pass.RequiresSoftVegetation() ? 1 : 0, lightMode,
                                   lightmapped, state.rgbmLightmaps, vertexLit, hasAdditiveLights))
            continue;
        // With passes 1 and 3 suitable, pass 1 gets both the first and the multi flag and pass 3
        // the multi flag alone.
        loop.passes.push_back(
            ForwardPassRecord{index, uint32_t(p) | uint32_t(lightMode) << kLightModeShift | first | multi});
        first = 0;
    }
}

} // namespace

// Runs one list from start to end: it resets the loop's storage, prepares each object, sorts the
// passes and draws them. The loop keeps pointers to renderLoop and queue, so both must outlive the
// call, and the queue must not change during it, since records refer to entries by index.
void DoForwardShaderRenderLoop(ForwardShaderRenderLoop& loop, RenderLoop& renderLoop,
                               RenderObjectDataContainer& queue, bool opaque, bool linear)
{
    loop.renderLoop = &renderLoop;
    loop.queue = &queue;
    loop.objects.clear();
    loop.passes.clear();
    loop.shadowedLights.clear();
    loop.collectorList.clear();
    loop.lightBlock.Clear();
    loop.scratchBlock.Clear();
    // An inverted, empty box: the first receiver's bounds replace it in GrowBounds.
    loop.receiverMin = Vector3f(INFINITY, INFINITY, INFINITY);
    loop.receiverMax = Vector3f(-INFINITY, -INFINITY, -INFINITY);

    const QualitySettings* quality = GetQualitySettingsPtr();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    PreparationState state;
    state.availableOptions = GetAvailablePassOptions();
    state.lights = GetLightManagerPtr();
    state.settings.maxPixelLights = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    state.settings.dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == 1;
    state.settings.ambient = renderSettings != nullptr ? GammaToActiveColorSpace(renderSettings->GetAmbientLight())
                                                       : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    state.rgbmLightmaps = HasRGBMLightmaps();
    state.shadowDistance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    // Off for transparent lists, so these collect no receivers and render no maps.
    state.shadowsOn = opaque && IsShadowSupported() && quality != nullptr && quality->GetCurrent().shadows != 0 &&
                      state.shadowDistance > 0.0f;

    Light* mainShadowLight = nullptr;
    SubShaderChoice lastChoice;
    KeptLightBlock keptBlock;
    for (int i = 0; i < int(queue.size()); ++i)
        PrepareObject(loop, state, lastChoice, keptBlock, i, mainShadowLight);

    // Only the pass records are reordered. Objects and light blocks stay in queue order and are
    // reached through each record's objectIndex.
    loop.sorter.Sort(queue.data(), loop.passes, opaque);

    RenderTexture* target = renderLoop.camera->GetCurrentTargetTexture();
    // Without a target texture the linear flag decides alone; a target texture has to be an sRGB
    // one as well.
    const bool sRGBWrite = linear && (target == nullptr || target->GetSRGB());
    loop.PerformRendering(mainShadowLight, renderLoop.shadowCullData, sRGBWrite);
}

// ---- Batch keys ----------------------------------------------------------------------------------------
namespace
{
// What two neighbouring passes must have in common to share a batch. A fresh key has null lights,
// which match nothing, so the first pass drawn starts a batch.
struct ForwardBatchKey
{
    BatchKeyCommon common;
    int lightMode = -1;
    const ObjectLightBlock* lights = nullptr;
    bool receivesShadows = false;
};

bool SameLights(const ObjectLightBlock* a, const ObjectLightBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Objects share equal blocks: a block matches itself unless a fade's
    // difference from itself is not below the tolerance (not finite).
    if (a == b)
        return std::isfinite(a->pixelFade) && std::isfinite(a->vertexFade);
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    const int count = a->pixelLightCount + a->vertexLightCount;
    if (std::memcmp(a->GetLights(), b->GetLights(), sizeof(Light*) * count) != 0)
        return false;
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0)
        return false;
    // The fades may differ slightly, unlike the lights and SH coefficients, which must be
    // identical: 0.5 and 0.5000005 match, 0.5 and 0.50001 do not.
    return std::fabs(a->pixelFade - b->pixelFade) < 0.000001f && std::fabs(a->vertexFade - b->vertexFade) < 0.000001f;
}

bool KeysMatch(const ForwardBatchKey& a, const ForwardBatchKey& b)
{
    // The light comparison may read whole blocks, so it comes last and runs only when all the
    // cheaper fields agree.
    return CommonKeysMatch(a.common, b.common) && a.lightMode == b.lightMode &&
           a.receivesShadows == b.receivesShadows && SameLights(a.lights, b.lights);
}

// ---- Drawing ------------------------------------------------------------------------------------------
ForwardBatchKey MakeKey(const RenderObjectData& entry, const ForwardObjectRecord& object, uint32_t data,
                        const ObjectLightBlock* lights, bool receivesShadows)
{
    ForwardBatchKey key;
    key.common = MakeBatchKeyCommon(entry, object, PassIndexOf(data));
    key.lightMode = LightModeOf(data);
    key.lights = lights;
    key.receivesShadows = receivesShadows;
    return key;
}

// ---- Gathering ----------------------------------------------------------------------------------------
// Sorted passes visit their entries in no order of memory, and in a large
// scene each visit misses the caches. Drawing a pass does too much work for
// the processor to overlap those misses, so the passes are drawn in chunks:
// a loop that does nothing else first copies a chunk's entries, their
// nodes' matrices and their object records in sorted order (its misses
// overlap), each asked for a few passes before it is read (the node once
// its entry is there); drawing then reads the chunk, which stays in the
// nearest cache.
const size_t kPrefetchEntryAhead = 16;
// Must stay below the entry distance: finding the node means reading its entry, which was asked
// for eight passes earlier.
const size_t kPrefetchNodeAhead = 8;

// Copies passes first to first + count - 1 into the start of drawChunk. The count must not exceed
// the chunk's size; PerformRendering sees to that.
void GatherDraws(ForwardShaderRenderLoop& loop, size_t first, size_t count)
{
    const ForwardPassRecord* passes = loop.passes.data();
    const size_t passCount = loop.passes.size();
    const RenderObjectData* entries = loop.queue->data();
    const ForwardObjectRecord* objects = loop.objects.data();
    ForwardDraw* draws = loop.drawChunk;
    for (size_t k = first; k < first + count; ++k)
    {
        // The bound is the end of the list and not of the chunk, so the last steps of one chunk
        // already ask for the first entries of the next.
        if (k + kPrefetchEntryAhead < passCount)
        {
            const int32_t ahead = passes[k + kPrefetchEntryAhead].objectIndex;
            const char* entry = reinterpret_cast<const char*>(entries + ahead);
            __builtin_prefetch(entry);
            // The last byte is asked for too, as an entry can reach into another cache line.
            __builtin_prefetch(entry + sizeof(RenderObjectData) - 1);
            __builtin_prefetch(objects + ahead);
        }
        if (k + kPrefetchNodeAhead < passCount)
        {
            const char* node = reinterpret_cast<const char*>(entries[passes[k + kPrefetchNodeAhead].objectIndex].visibleNode);
            __builtin_prefetch(node);
            __builtin_prefetch(node + sizeof(Matrix4x4f) - 1);
        }
        const ForwardPassRecord record = passes[k];
        const RenderObjectData& entry = entries[record.objectIndex];
        ForwardDraw& draw = draws[k - first];
        // Copied along with the entry, so that drawing takes the matrix from the chunk and not
        // from the node.
        draw.worldMatrix = entry.visibleNode->worldMatrix;
        draw.entry = entry;
        draw.object = objects[record.objectIndex];
        draw.record = record;
    }
}

// ---- Shadow maps -----------------------------------------------------------------------------------
// The maps of one list: the main light's and each shadowed additive light's.
struct ForwardShadows
{
    // Set only once its map exists, so a non-null light here means mainMap can be used.
    Light* mainLight = nullptr;
    RenderTexture* mainMap = nullptr;
    Matrix4x4f mainMatrix;
    bool soft = false;
    // A main shadow light was passed in or additive lights cast shadows.
    bool any = false;
};

void GrowByMargin(Vector3f& min, Vector3f& max)
{
    // The box grows by 0.01 on each side, so receivers that are flat along an axis get a box 0.02
    // thick there instead of one without volume.
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    min -= margin;
    max += margin;
}

const ForwardShadowedLight* FindShadowedLight(const ForwardShaderRenderLoop& loop, const Light& light)
{
    // A record whose map could not be rendered counts as not found, which makes the light draw
    // unshadowed.
    for (const ForwardShadowedLight& record : loop.shadowedLights)
        if (record.light == &light && record.shadowMap != nullptr)
            return &record;
    return nullptr;
}

// Gives the list's maps back to the pool. It must run after the last draw that samples them,
// batched draws included.
void ReleaseShadowMaps(ForwardShaderRenderLoop& loop, ForwardShadows& shadows)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return;
    pool->ReleaseTempBuffer(shadows.mainMap);
    shadows.mainMap = nullptr;
    for (ForwardShadowedLight& record : loop.shadowedLights)
    {
        pool->ReleaseTempBuffer(record.shadowMap);
        // Cleared so that FindShadowedLight cannot return a map that is back in the pool.
        record.shadowMap = nullptr;
    }
}
} // namespace

// Renders one light's map for the receivers inside the given bounds. For a directional light on a
// device with screen-space shadows, the map is then collected into a screen texture and, if soft,
// blurred. The result is null on failure; otherwise it is a pool texture the caller has to
// release. On the screen-space path shadow keywords remain set on return, so the caller clears
// them.
RenderTexture* RenderForwardShadowMap(ForwardShaderRenderLoop& loop, ShadowCullData& state, Light& light,
                                      Matrix4x4f& outMatrix, const Vector3f& boundsMin, const Vector3f& boundsMax,
                                      bool soft, bool dualLightmaps)
{
    const ShadowSettings& settings = light.GetShadowSettings();
    SetShadowKeywords(light.GetType(), settings.m_Type, false, soft);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.renderLoop->worldToCameraMatrix);
    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* map = RenderShadowMap(state, MinMaxAABB(boundsMin, boundsMax), false, light, matrices);
    // Receivers get the first matrix alone; the full set is used only for the cascade constants
    // and the collecting below.
    outMatrix = matrices[0];
    if (GetDeviceCapabilities().hasScreenSpaceShadows && map != nullptr && light.GetType() == kLightDirectional)
    {
        SetShadowKeywords(kLightDirectional, settings.m_Type, false, soft);
        // The collector passes read the cascade constants and the light's properties, so both are
        // set before anything is collected.
        SetCascadedShadowConstants(matrices, state.splitDistances, state.splitSpheres);
        light.SetPropsToShader(1.0f);
        // The call releases the map it is given and returns a different texture or null, so the
        // old pointer must not be used after it.
        map = CollectScreenSpaceShadows(loop, map, light, matrices, dualLightmaps);
        // Blurred only when soft shadows are possible at all and this light asks for them with
        // type 2.
        if (map != nullptr && soft && settings.m_Type == 2)
            map = BlurScreenShadowMap(map, loop.renderLoop->camera->GetFar(), settings.m_Softness,
                                      settings.m_SoftnessFade);
    }
    else
        SetNoShadowKeywords();
    return map;
}

namespace
{
// Renders the list's maps before anything of it is drawn; a light whose map
// fails draws unshadowed.
void RenderForwardShadowMaps(ForwardShaderRenderLoop& loop, Light* mainShadowLight, const ShadowCullData& cullData,
                             ForwardShadows& shadows)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float shadowDistance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    shadows.soft = GetDeviceCapabilities().hasSoftShadows && quality != nullptr &&
                   quality->GetCurrent().shadows >= 2 && shadowDistance > 0.0f;
    // Tells that shadowed lights were found, not that their maps succeeded. It gates the
    // receivesShadows part of the batch key, while the map and light pointers decide whether a
    // receiver is set up.
    shadows.any = mainShadowLight != nullptr || !loop.shadowedLights.empty();
    if (!shadows.any)
        return;
    // A working copy, because rendering a map takes the data by non-const reference and the
    // caller's is const. All lights of the list use this same copy in turn.
    ShadowCullData state = cullData;
    if (mainShadowLight != nullptr)
    {
        const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        GrowByMargin(loop.receiverMin, loop.receiverMax);
        shadows.mainMap = RenderForwardShadowMap(loop, state, *mainShadowLight, shadows.mainMatrix, loop.receiverMin,
                                                 loop.receiverMax, shadows.soft,
                                                 lightmaps != nullptr && lightmaps->UseDualLightmapsInForward());
        // Follows the map: if rendering failed, the light stays null and no base pass compares
        // equal to it.
        shadows.mainLight = shadows.mainMap != nullptr ? mainShadowLight : nullptr;
    }
    for (ForwardShadowedLight& record : loop.shadowedLights)
    {
        GrowByMargin(record.boundsMin, record.boundsMax);
        record.shadowMap = RenderForwardShadowMap(loop, state, *record.light, record.worldToShadow, record.boundsMin,
                                                  record.boundsMax, shadows.soft, false);
    }
    // The maps took the target: the camera's goes back.
    loop.renderLoop->camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
    // Clears what a screen-space map may have left set, so the first pass drawn starts without
    // shadow keywords.
    SetNoShadowKeywords();
}

// Draws the object once for each of its pixel lights, straight away and outside any batch, because
// each light needs its own constants, scissor and shadow map.
void DrawAdditivePass(ForwardShaderRenderLoop& loop, const ForwardDraw& draw, const ObjectLightBlock& block,
                      int pass, int subShader, const int scissor[4], bool scissorWasOn, bool receivesShadows,
                      const ForwardShadows& shadows)
{
    RenderLoop& renderLoop = *loop.renderLoop;
    GfxDevice& device = GetGfxDevice();
    const RenderObjectData& entry = draw.entry;
    Light* const* lights = block.GetPixelLights();
    for (int k = 0; k < block.pixelLightCount; ++k)
    {
        Light& light = *lights[k];
        // Only the last pixel light fades: of three lights, the first two draw at 1 and the third
        // at pixelFade. This lets a light at the edge of the pixel light count come and go
        // gradually.
        const float blend = k == block.pixelLightCount - 1 ? block.pixelFade : 1.0f;
        SetupForwardAddLight(light, blend);
        const bool directional = light.GetType() == kLightDirectional;
        // A directional light reaches the whole screen, so the scissor is left alone. For the
        // others it is narrowed to the light's screen rectangle and put back after the draw.
        if (!directional)
            SetLightScissorRect(light.GetScreenRect(), renderLoop.renderRect, false, device);
        const ShadowSettings& settings = light.GetShadowSettings();
        const ForwardShadowedLight* shadowed =
            receivesShadows && settings.m_Type != 0 ? FindShadowedLight(loop, light) : nullptr;
        if (shadowed != nullptr)
        {
            SetupShadowReceiver(*renderLoop.camera, *shadowed->shadowMap, shadowed->worldToShadow, false,
                                settings.m_Strength);
            SetShadowKeywords(light.GetType(), settings.m_Type, directional, shadows.soft);
        }
        // Set again for each light, and only after the light's constants and shadow keywords,
        // since the pass is to be applied with them.
        const ChannelAssigns* channels = SetPassWithShader(*entry.material, pass, *entry.shader, subShader);
        if (channels != nullptr)
        {
            SetupObjectMatrix(draw.worldMatrix, entry.transformType);
            entry.renderer->Render(entry.subsetIndex, *channels);
        }
        // The next light may have no map and must not inherit these keywords.
        if (shadowed != nullptr)
            SetNoShadowKeywords();
        if (!directional)
            ApplyLightScissor(scissorWasOn, RectInt{scissor[0], scissor[1], scissor[2], scissor[3]}, device);
    }
}
} // namespace

// Renders the shadow maps, then walks the sorted passes chunk by chunk. Additive passes are drawn
// at once; all others are handed to the submitter, which gathers them into batches. The device's
// scissor, sRGB write and view matrix are set again at the end, as the code in between changes
// them.
void ForwardShaderRenderLoop::PerformRendering(Light* mainShadowLight, const ShadowCullData& cullData,
                                               bool sRGBWrite)
{
    RenderLoop& loop = *renderLoop;
    GfxDevice& device = GetGfxDevice();
    PassSubmitter submitter(loop, batchRenderer, customNames);
    SetNoShadowKeywords();
    // Saved before any drawing, since additive lights narrow the scissor and have to restore the
    // caller's state after each draw.
    const bool scissorWasOn = device.IsScissorEnabled();
    int scissor[4] = {0, 0, 0, 0};
    device.GetScissorRect(scissor);
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    ForwardShadows shadows;
    RenderForwardShadowMaps(*this, mainShadowLight, cullData, shadows);
    const bool anyShadows = shadows.any;

    // Set after the shadow maps, which change the view matrix for their own rendering.
    device.SetViewMatrix(loop.worldToCameraMatrix);
    ForwardBatchKey previous;
    const Object* lastShaderObject = nullptr;
    const Prismoda::IntShader* lastShader = nullptr;
    device.SetSRGBWrite(sRGBWrite);

    const size_t passCount = passes.size();
    for (size_t passNumber = 0; passNumber < passCount; ++passNumber)
    {
        const size_t inChunk = passNumber % kDrawChunkSize;
        // The last chunk may be short: with a chunk size of 32, 70 passes would be gathered as 32,
        // 32 and 6.
        if (inChunk == 0)
            GatherDraws(*this, passNumber, std::min(kDrawChunkSize, passCount - passNumber));
        const ForwardDraw& draw = drawChunk[inChunk];
        const ForwardPassRecord& record = draw.record;
        const RenderObjectData& entry = draw.entry;
        const ForwardObjectRecord& object = draw.object;
        // Nothing is appended to the light block while drawing, so this address stays valid. The
        // batch key relies on that, as it keeps a pointer to the block from one pass to the next.
        const ObjectLightBlock& block =
            *reinterpret_cast<const ObjectLightBlock*>(lightBlock.GetData() + object.lightBlockOffset);
        const int lightMode = LightModeOf(record.data);
        const int pass = PassIndexOf(record.data);

        submitter.DrawRenderablesBefore(entry, false);

        const bool receivesShadows = anyShadows && object.receivesShadows;
        const ForwardBatchKey key = MakeKey(entry, object, record.data, &block, receivesShadows);
        // Static batches are exempt from the rules about several passes and about casters: their
        // entries can join even then, provided the keys match. An additive pass starts anew in
        // either case.
        const bool staticBatched = entry.staticBatchIndex != 0;
        // A caster drawn into this frame's map may not share a batch (it is
        // drawn apart from its receivers).
        const bool startsBatch = (!staticBatched && (record.data & kForwardPassMulti) != 0) ||
                                 lightMode == Prismoda::kLightModeForwardAdd ||
                                 (!staticBatched && shadows.mainMap != nullptr &&
                                  (entry.flags & kRenderObjectCastsShadows) != 0) ||
                                 !KeysMatch(key, previous);
        submitter.ContinueOrStartBatch(!startsBatch, key, previous);

        // Looked up once per run of passes with the same shader; the sort puts many of them side
        // by side.
        if (entry.shader != lastShaderObject)
        {
            lastShaderObject = entry.shader;
            lastShader = GetRuntimeShaderOf(entry.shader);
        }
        const Prismoda::SubShader& subShader = lastShader->GetSubShader(object.subShaderIndex);
        const bool custom = submitter.SetupObject(renderSettings, entry, object, subShader, previous);

        if (lightMode == Prismoda::kLightModeForwardAdd)
        {
            // An additive pass does not reach the submitter's Add below, so custom properties are
            // restored here before the loop goes on.
            DrawAdditivePass(*this, draw, block, pass, object.subShaderIndex, scissor, scissorWasOn, receivesShadows,
                             shadows);
            submitter.RestoreCustomProperties();
            continue;
        }

        const ChannelAssigns* channels = submitter.GetBatchChannels();
        // Lights, lightmaps and shadow constants are set up for the first member only. Later
        // members have a matching key, so the same state fits them and they draw with the channels
        // the batch already has.
        if (submitter.IsFirstOfBatch())
        {
            switch (lightMode)
            {
            case Prismoda::kLightModeForwardBase:
                device.SetWorldMatrix(Matrix4x4f());
                SetupForwardBaseLights(block);
                SetupLightmaps(lightmaps, entry.lightmapIndex, key.common.lightmapTilingOffset, false);
                // The map belongs to one light, so only a batch whose own main light is that light
                // may sample it.
                if (receivesShadows && shadows.mainLight != nullptr && block.mainLight == shadows.mainLight)
                {
                    const ShadowSettings& settings = shadows.mainLight->GetShadowSettings();
                    SetupShadowReceiver(*loop.camera, *shadows.mainMap, shadows.mainMatrix, false,
                                        settings.m_Strength);
                    // Has to come before SetPass, so that the pass is applied with the shadow
                    // keywords.
                    SetShadowKeywords(shadows.mainLight->GetType(), settings.m_Type, true, shadows.soft);
                }
                channels = submitter.SetPass(entry, key.common);
                break;
            case Prismoda::kLightModeVertex:
            case Prismoda::kLightModeVertexLM:
            case Prismoda::kLightModeVertexLMRGBM:
                channels = submitter.SetupVertexLitPass(lightmaps, entry, key.common, block.vertexLightCount,
                                                        block.GetLights());
                break;
            default:
            {
                // Only passes of the Always mode get here. They draw unlit, so lights and SH
                // coefficients left by an earlier batch are cleared first.
                device.DisableLights(0);
                const float zero[kSHCoefficientCount] = {};
                SetSHConstants(zero, device.GetBuiltinParamValues());
                SetupLightmaps(lightmaps, entry.lightmapIndex, key.common.lightmapTilingOffset, false);
                channels = submitter.SetPass(entry, key.common);
                break;
            }
            }
        }
        submitter.Add(entry, draw.worldMatrix, channels, custom);
        if (lightMode == Prismoda::kLightModeForwardBase)
            SetNoShadowKeywords();
    }

    // The last batch is still pending and may sample a shadow map, so it is flushed before the
    // keywords are cleared and the maps released.
    submitter.Flush();
    SetNoShadowKeywords();
    ApplyLightScissor(scissorWasOn, RectInt{scissor[0], scissor[1], scissor[2], scissor[3]}, device);
    ReleaseShadowMaps(*this, shadows);
    // Drawn while the sRGB write setting of this list is still on; it is switched off right after.
    submitter.DrawRemainingRenderables();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCameraMatrix);
}

// ---- Screen-space shadows ---------------------------------------------------------------------------------
void SetupShadowReceiver(const Camera& camera, const RenderTexture& shadowMap, const Matrix4x4f& worldToShadow,
                         bool zeroFade, float strength)
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    values.SetMatrixParam(kShaderMatWorldToShadow, worldToShadow);
    // The map goes through the global property sheet, so any material whose shader samples that
    // name sees it without being changed itself.
    if (Prismoda::PropertySheet* globals = Prismoda::GetGlobalPropertySheet())
        globals->SetTexture(FastPropertyName("_ShadowMapTexture"), const_cast<RenderTexture*>(&shadowMap));
    Vector4f fade, centerAndType;
    CalculateShadowFadeParams(camera, strength, fade, centerAndType);
    int index = 0;
    // The order matters: this parameter gets the fade as calculated, before zeroFade clears z and
    // w for _LightShadowData below.
    if (IsBuiltinVectorParam("ovana_LightmapFade", index))
        values.SetVectorParam(BuiltinShaderVectorParam(index), fade);
    if (zeroFade)
        fade.z = fade.w = 0.0f;
    // Each lookup writes into the same index variable, so it must be used before the next one. A
    // name that is not a built-in vector is skipped.
    if (IsBuiltinVectorParam("_LightShadowData", index))
        values.SetVectorParam(BuiltinShaderVectorParam(index), fade);
    if (IsBuiltinVectorParam("ovana_ShadowFadeCenterAndType", index))
        values.SetVectorParam(BuiltinShaderVectorParam(index), centerAndType);
    const float w = float(shadowMap.GetWidth()), h = float(shadowMap.GetHeight());
    // Half a texel towards each of the four diagonal neighbours: for a map 1024 wide the X offsets
    // are about -0.000488 and 0.000488.
    const Vector4f offsets[4] = {Vector4f(-0.5f / w, -0.5f / h, 0.0f, 0.0f), Vector4f(0.5f / w, -0.5f / h, 0.0f, 0.0f),
                                 Vector4f(-0.5f / w, 0.5f / h, 0.0f, 0.0f), Vector4f(0.5f / w, 0.5f / h, 0.0f, 0.0f)};
    const char* const names[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
    for (int i = 0; i < 4; ++i)
        if (IsBuiltinVectorParam(names[i], index))
            values.SetVectorParam(BuiltinShaderVectorParam(index), offsets[i]);
}

// Draws the collector passes of the objects in shadow range into a screen-sized pool texture and
// returns it, or null if there is none to be had. It takes over shadowMap and releases it on
// either path, so the caller may use only the result.
RenderTexture* CollectScreenSpaceShadows(ForwardShaderRenderLoop& loop, RenderTexture* shadowMap, const Light& light,
                                         const Matrix4x4f worldToShadow[4], bool dualLightmaps)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderLoop& renderLoop = *loop.renderLoop;
    const RenderObjectDataContainer& queue = *loop.queue;
    // Greater sort distance first, the same direction opaque passes use. The list is sorted in
    // place, so a second call for another light finds it in order already.
    std::sort(loop.collectorList.begin(), loop.collectorList.end(),
              [&queue](int32_t a, int32_t b) { return queue[a].sortDistance > queue[b].sortDistance; });

    RenderTexture* target = renderLoop.camera->GetCurrentTargetTexture();
    // When the camera's target has a depth buffer, the screen texture is requested without one and
    // only colour is cleared below, which keeps the scene's depth for the collector passes.
    // Otherwise depth is cleared as well.
    const bool reuseDepth = target != nullptr && target->GetDepthFormat() != 0;
    if (reuseDepth && !target->IsCreated())
        target->Create();
    RenderTexture* screen = pool != nullptr ? pool->GetTempBuffer(-1, -1, reuseDepth ? 0 : 2, 0, 0,
                                                                  RenderBufferManager::kNeverSRGB)
                                            : nullptr;
    if (screen == nullptr)
    {
        // Nothing to collect into: the light draws unshadowed.
        if (pool != nullptr && shadowMap != nullptr)
            pool->ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    RenderTexture::SetActive(screen);
    GfxDevice& device = GetGfxDevice();
    // Pixels that no collector pass covers keep this white.
    const float white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    device.Clear(reuseDepth ? kGfxClearColor : kGfxClearAll, white, 1.0f, 0);
    renderLoop.camera->SetupRender(0);
    if (shadowMap != nullptr)
        SetupShadowReceiver(*renderLoop.camera, *shadowMap, worldToShadow[0], dualLightmaps,
                            light.GetShadowSettings().m_Strength);
    // Set again after SetupRender, so that the collectors draw with the loop's own view matrix.
    device.SetViewMatrix(renderLoop.worldToCameraMatrix);
    for (int32_t index : loop.collectorList)
    {
        // The collector list holds queue indices, which are valid for loop.objects too, as that
        // has one record per entry in the same order.
        const RenderObjectData& entry = queue[index];
        const ForwardObjectRecord& object = loop.objects[index];
        const Prismoda::IntShader* shader = GetRuntimeShaderOf(entry.shader);
        if (shader == nullptr || object.subShaderIndex < 0)
            continue;
        const Prismoda::SubShader& subShader = shader->GetSubShader(object.subShaderIndex);
        // Collector passes were never filed as pass records, so they are searched for here. The
        // first one found is drawn and ends the search, so an object is collected at most once.
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            if (subShader.GetPass(p)->GetLightMode() != Prismoda::kLightModeShadowCollector)
                continue;
            SetupLODFade(device, object.lodFade, object.inverseScale);
            const ChannelAssigns* channels = SetPassWithShader(*entry.material, p, *entry.shader,
                                                               object.subShaderIndex);
            if (channels != nullptr)
            {
                SetupObjectMatrix(entry.visibleNode->worldMatrix, entry.visibleNode->transformType);
                entry.visibleNode->renderer->Render(entry.subsetIndex, *channels);
            }
            break;
        }
    }
    // Released only after the last collector has sampled it. The pool cannot be null here, since
    // without a pool there was no screen texture and the function returned above.
    if (shadowMap != nullptr)
        pool->ReleaseTempBuffer(shadowMap);
    return screen;
}
