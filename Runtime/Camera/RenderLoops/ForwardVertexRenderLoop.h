#pragma once
// The vertex-lit render loop: draws one list of a camera's render loop for
// the vertex-lit path. Every object takes up to the device's fixed-function
// light count and the passes of its shader's vertex-lit sub-shader; there
// are no per-pixel lights, shadows or spherical harmonics. While entries
// draw the vertex-lit-loop flag is set, so the OpenGL ES 1.x device may skip
// texture combiners that repeat the last ones.

#include <cstdint>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

// data: bits 0-7 pass index, bit 16 the object's first suitable pass, bit 17
// an object with more than one suitable pass.
struct VertexPassRecord
{
    int32_t objectIndex;
    uint32_t data;
};
const uint32_t kVertexPassFirst = 1u << 16;
const uint32_t kVertexPassMulti = 1u << 17;

class ForwardVertexRenderLoop
{
public:
    ForwardVertexRenderLoop();
    ForwardVertexRenderLoop(const ForwardVertexRenderLoop&) = delete;
    ForwardVertexRenderLoop& operator=(const ForwardVertexRenderLoop&) = delete;

    void PerformRendering(bool sRGBWrite);

    RenderLoop* renderLoop = nullptr;
    RenderObjectDataContainer* queue = nullptr;
    dynamic_array<ForwardObjectRecord> objects;
    MemoryBlock lightBlock;
    MemoryBlock scratchBlock;
    dynamic_array<VertexPassRecord> passes;
    BatchRenderer batchRenderer;
    dynamic_array<int> customNames;
};

void DoForwardVertexRenderLoop(ForwardVertexRenderLoop& loop, RenderLoop& renderLoop,
                               RenderObjectDataContainer& queue, bool opaque, bool linear);

// Whether a pass of the vertex-lit sub-shader is drawn.
bool IsVertexPassSuitable(int availableOptions, int requiredOptions, int lightMode, bool lightmapped,
                          bool rgbmLightmaps);
