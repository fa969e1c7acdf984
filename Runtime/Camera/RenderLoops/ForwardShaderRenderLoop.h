#pragma once
// The forward render loop: draws one list of a camera's render loop (opaque
// or transparent) for the forward path. Preparation selects each object's
// lights and the passes that suit them, and sorts the passes; drawing sets
// the per-pass state and batches like draws through the batch renderer,
// with the render manager's camera renderables drawn at their queues.
//
// Sections: records; the loop; the pieces the tests reach.

#include <cstdint>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/ForwardPassOrder.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;
class RenderTexture;

// ---- Records --------------------------------------------------------------------------------------
struct ForwardObjectRecord
{
    float inverseScale;
    float lodFade;
    int32_t lightBlockOffset;
    int32_t subShaderIndex;
    // The renderer receives shadows and its bounds are in the shadow range
    // (only looked at while shadows are on).
    bool receivesShadows = false;
};

// One pass as drawing reads it: its record with copies of its entry, its
// node's world matrix and its object record, gathered in sorted order a
// chunk of passes at a time.
struct ForwardDraw
{
    Matrix4x4f worldMatrix;
    RenderObjectData entry;
    ForwardObjectRecord object;
    ForwardPassRecord record;
};
const size_t kDrawChunkSize = 64;

struct ForwardShadowedLight
{
    Matrix4x4f worldToShadow;
    Vector3f boundsMin;
    Vector3f boundsMax;
    Light* light;
    RenderTexture* shadowMap;
};

// ---- The loop ------------------------------------------------------------------------------------
class ForwardShaderRenderLoop
{
public:
    ForwardShaderRenderLoop();
    ForwardShaderRenderLoop(const ForwardShaderRenderLoop&) = delete;
    ForwardShaderRenderLoop& operator=(const ForwardShaderRenderLoop&) = delete;

    void PerformRendering(Light* mainShadowLight, const ShadowCullData& cullData, bool sRGBWrite);

    RenderLoop* renderLoop = nullptr;
    RenderObjectDataContainer* queue = nullptr;
    dynamic_array<ForwardObjectRecord> objects;
    MemoryBlock lightBlock;
    MemoryBlock scratchBlock;
    dynamic_array<ForwardPassRecord> passes;
    ForwardPassSorter sorter;
    ForwardDraw drawChunk[kDrawChunkSize];
    dynamic_array<ForwardShadowedLight> shadowedLights;
    Vector3f receiverMin;
    Vector3f receiverMax;
    dynamic_array<int32_t> collectorList;
    BatchRenderer batchRenderer;
    // The names a sub-shader's renderer values may set, and the material
    // values they replace for one draw.
    dynamic_array<int> customNames;
};

void DoForwardShaderRenderLoop(ForwardShaderRenderLoop& loop, RenderLoop& renderLoop,
                               RenderObjectDataContainer& queue, bool opaque, bool linear);

// ---- The pieces the tests reach ---------------------------------------------------------------------
bool IsForwardPassSuitable(int availableOptions, int requiredOptions, int lightMode, bool lightmapped,
                           bool rgbmLightmaps, bool vertexLitTechnique, bool hasAdditiveLights);
// At least three texture units and a device that decodes RGBM lightmaps
// (neither OpenGL ES device does).
bool HasRGBMLightmaps();
// Draws the collector list's shadow-collector passes into a screen-sized
// texture and returns it; the map goes back to the pool either way. Null
// (the light then draws unshadowed) when no screen texture can be had.
RenderTexture* CollectScreenSpaceShadows(ForwardShaderRenderLoop& loop, RenderTexture* shadowMap, const Light& light,
                                         const Matrix4x4f worldToShadow[4], bool dualLightmaps);
void SetupShadowReceiver(const Camera& camera, const RenderTexture& shadowMap, const Matrix4x4f& worldToShadow,
                         bool zeroFade, float strength);
// One light's shadow map for the list (or, where the device collects them,
// its screen-space shadows), or null; outMatrix takes the first cascade's
// world-to-shadow matrix.
RenderTexture* RenderForwardShadowMap(ForwardShaderRenderLoop& loop, ShadowCullData& state, Light& light,
                                      Matrix4x4f& outMatrix, const Vector3f& boundsMin, const Vector3f& boundsMax,
                                      bool soft, bool dualLightmaps);
