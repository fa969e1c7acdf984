// The OpenGL ES 1.x device on the counting function table: GL calls per
// repeated identical pass, and immediate-mode vertices against the ES 2.0
// device's in the same run (the ratio).
#include <benchmark/benchmark.h>

#include <memory>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Tests/TestSupport/RecordingGLES20Functions.h"
#include "Tests/TestSupport/RecordingGLESFunctions.h"

namespace
{
// 1000 lit, coloured triangles through immediate mode.
void DrawImmediateTriangles(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 3000; ++i)
    {
        device.ImmediateNormal(0.0f, 0.0f, 1.0f);
        device.ImmediateColor(0.5f, 0.25f, float(i % 3) * 0.5f, 1.0f);
        device.ImmediateVertex(float(i % 7), float(i % 11), 0.5f);
    }
    device.ImmediateEnd();
}

// Ours: the ES 1.x device; reference: the ES 2.0 device. Both draw into
// tables that count calls and draw nothing, so only the devices' own work is timed.
void BM_ImmediateVerticesAgainstGLES20(benchmark::State& state)
{
    RecordingGLESFunctions gles;
    RecordingGLES20Functions gles20;
    gles.record = false;
    gles20.record = false;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES20> reference(CreateGfxDeviceGLES20(display));
    std::unique_ptr<GfxDeviceGLES> ours(CreateGfxDeviceGLES(display));
    SetGfxDevice(ours.get());
    benchmark_support::CompareWithReference(
        state, [&] { DrawImmediateTriangles(*ours); }, [&] { DrawImmediateTriangles(*reference); }, 3000.0);
    state.SetItemsProcessed(state.iterations() * 3000);
    SetGfxDevice(nullptr);
    ours.reset();
    reference.reset();
    GetDeviceCapabilities() = DeviceCapabilities();
}
BENCHMARK(BM_ImmediateVerticesAgainstGLES20);
} // namespace

namespace
{
// Target: the draw only. A pass sets its states, texture and combiners, then
// draws a chunk; repeated with nothing changed, every setter finds its cache.
void BM_GLCallsPerRepeatedPass(benchmark::State& state)
{
    RecordingGLESFunctions gl;
    gl.record = false;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES> device(CreateGfxDeviceGLES(display));
    SetGfxDevice(device.get());
    DeviceBlendState* blend = device->CreateBlendState(GfxBlendState());
    DeviceDepthState* depth = device->CreateDepthState(GfxDepthState());
    DeviceRasterState* raster = device->CreateRasterState(GfxRasterState());
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, nullptr, nullptr);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    DynamicVBO& chunks = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    chunks.GetChunk((1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 4, 0, DynamicVBO::kDrawTriangleStrip,
                    &vertices, &indices);
    chunks.ReleaseChunk(4, 0);
    const float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const auto pass = [&] {
        device->SetBlendState(blend, 0.0f);
        device->SetDepthState(depth);
        device->SetRasterState(raster);
        device->SetTextureCombiners(combiners, nullptr);
        device->SetTexture(kShaderFragment, 0, 0, 1, kTexDim2D, 0.0f);
        device->SetFFLighting(false, false, 0);
        device->SetColor(color);
        chunks.DrawChunk(channels);
    };
    pass();
    long long passes = 0;
    const long long before = gl.callCount;
    for (auto _ : state)
    {
        pass();
        ++passes;
    }
    state.counters["glCallsPerPass"] = double(gl.callCount - before) / double(passes);
    device->DeleteTextureCombiners(combiners);
    SetGfxDevice(nullptr);
    device.reset();
    GetDeviceCapabilities() = DeviceCapabilities();
}
BENCHMARK(BM_GLCallsPerRepeatedPass);
} // namespace
