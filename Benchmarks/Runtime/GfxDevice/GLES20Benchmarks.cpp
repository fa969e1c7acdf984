// The OpenGL ES 2.0 device: GL calls and CPU per draw on the counting
// function table, and a frame's clear, present and read-back on the headless
// display against bare GL doing the same in one run (the ratio).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <memory>

#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Tests/TestSupport/RecordingGLES20Functions.h"

namespace
{
// A program with one matrix and one colour uniform, current on a device on the counting table.
struct CountingDevice
{
    CountingDevice()
    {
        gl.record = false;
        gl.uniforms = {{"glstate_matrix_mvp", 1, GL_FLOAT_MAT4}, {"_Color", 1, GL_FLOAT_VEC4}};
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
        subprogram = new Prismoda::SubProgram();
        subprogram->SetGpuProgram(new GlslGpuProgramGLES20(subprogram, kMatrixAndColorProgram));
        GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        device->SetShaders(programs, params, nullptr);
        blend = device->CreateBlendState(GfxBlendState());
        depth = device->CreateDepthState(GfxDepthState());
    }
    ~CountingDevice()
    {
        device->DestroySubProgram(subprogram);
        SetGfxDevice(nullptr);
    }
    // The state a renderer sets again for each draw, then the draw's own work.
    void Draw()
    {
        device->SetBlendState(blend, 0.0f);
        device->SetDepthState(depth);
        device->BeforeDrawCall(false);
    }

    RecordingGLES20Functions gl;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES20> device;
    Prismoda::SubProgram* subprogram = nullptr;
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
};

// Target: only the two uniforms (the draw itself is the caller's one call more).
void BM_GLCallsPerRepeatedDraw(benchmark::State& state)
{
    CountingDevice counting;
    counting.Draw();
    long long draws = 0;
    const long long before = counting.gl.callCount;
    for (auto _ : state)
    {
        counting.Draw();
        ++draws;
    }
    state.counters["glCallsPerDraw"] = double(counting.gl.callCount - before) / double(draws);
}
BENCHMARK(BM_GLCallsPerRepeatedDraw);

void BM_BeforeDrawCall10000Draws(benchmark::State& state)
{
    CountingDevice counting;
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            counting.device->BeforeDrawCall(false);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BeforeDrawCall10000Draws)->Unit(benchmark::kMillisecond);

// A 640 x 480 frame: the device's clear, the capture's read-back and the
// present, against bare glClear and glReadPixels on the same context.
void BM_ClearPresentCaptureAgainstBareGL(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 640, 480))
        return;
    HeadlessDisplay& display = headless.display;
    GfxDeviceGLES20* device = headless.device.get();
    Image frame(640, 480, kTexFormatRGBA32);
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    using Clock = std::chrono::steady_clock;
    double deviceSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        device->Clear(kGfxClearAll, color, 1.0f, 0);
        display.ReadPixels(0, 0, 640, 480, frame.GetImageData());
        device->PresentFrame();
        const Clock::time_point middle = Clock::now();
        glClearColor(color[0], color[1], color[2], color[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, frame.GetImageData());
        const Clock::time_point end = Clock::now();
        deviceSeconds += std::chrono::duration<double>(middle - start).count();
        bareSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["deviceOverBare"] = bareSeconds > 0.0 ? deviceSeconds / bareSeconds : 0.0;
    state.counters["deviceMsPerFrame"] = 1000.0 * deviceSeconds / double(state.iterations());
}
BENCHMARK(BM_ClearPresentCaptureAgainstBareGL)->Unit(benchmark::kMillisecond);
} // namespace
