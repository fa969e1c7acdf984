// The present of the main surface (resolve of 4 samples, stretch of the
// 384 x 576 target onto the 640 x 960 surface, discards, the frame read
// back) against the bare GL calls that move the same pixels; and the
// present shown in an X window against the same present headless (the
// window needs DISPLAY, e.g. under xvfb-run). Each reports the ratio of the
// two, timed in alternating rounds of one run. The stretch is a framebuffer
// blit here: the engine's image blit needs a started engine.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Classes/CreateGfxDevice.h"
#include "Classes/GLSurfaceFunctions.h"
#include "Classes/UI/MainScreen.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "PlatformDependent/Linux/XlibWindow.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
std::vector<std::uint8_t> gFrame;

void StretchWithBlit(std::uint32_t, std::uint32_t tw, std::uint32_t th, std::uint32_t sw, std::uint32_t sh)
{
    const GLSurfaceDesc& surface = GetMainSurface();
    SurfaceGL().BindFramebuffer(GL_READ_FRAMEBUFFER, surface.targetFramebuffer);
    SurfaceGL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.framebuffer);
    SurfaceGL().BlitFramebuffer(0, 0, GLint(tw), GLint(th), 0, 0, GLint(sw), GLint(sh), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
}

// The retina surface with its lower-resolution, multisampled target; false when it cannot be made.
bool MakeSurface(benchmark::State& state)
{
    SystemInformationOverrides overrides;
    overrides.contentScale = 2.0f;
    SetSystemInformationOverrides(overrides);
    SetMainScreenSize(320, 480);
    SetShellGfxDeviceKind(kShellDeviceGLES20);
    if (CreateGfxDevice() == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return false;
    }
    ProbeGLExtensions();
    UpdateSurfaceAfterPresent(GetMainSurface(), true, 384, 576, 4);
    if (GetMainSurface().msaaFramebuffer == 0 || GetMainSurface().targetFramebuffer == 0)
    {
        state.SkipWithError("no multisampled lower-resolution target");
        DestroyShellGfxDevice();
        return false;
    }
    gFrame.resize(640u * 960u * 4u);
    return true;
}

void DrawSomething()
{
    glBindFramebuffer(GL_FRAMEBUFFER, GetDefaultFramebuffer());
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The present as the player makes it, headless: resolve, stretch, discard, read back.
void PresentAndRead()
{
    DrawSomething();
    PreparePresent(GetMainSurface(), &StretchWithBlit);
    ReadSurfacePixels(GetMainSurface(), 0, 0, 640, 960, gFrame.data());
    benchmark::DoNotOptimize(gFrame[0]);
}

// The same pixels moved by the bare calls: resolve blit, stretch blit, read.
void BareBlitAndRead()
{
    const GLSurfaceDesc& surface = GetMainSurface();
    DrawSomething();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.targetFramebuffer);
    glBlitFramebuffer(0, 0, 384, 576, 0, 0, 384, 576, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    StretchWithBlit(0, 384, 576, 640, 960);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 960, GL_RGBA, GL_UNSIGNED_BYTE, gFrame.data());
    benchmark::DoNotOptimize(gFrame[0]);
}

// The GL work runs on the rasterizer's threads too: the process's CPU clock.
void BM_SurfacePresentAgainstBareGL(benchmark::State& state)
{
    if (!MakeSurface(state))
        return;
    benchmark_support::CompareWithReference(state, &PresentAndRead, &BareBlitAndRead, 1.0, 15,
                                            CLOCK_PROCESS_CPUTIME_ID);
    DestroyShellGfxDevice();
}
BENCHMARK(BM_SurfacePresentAgainstBareGL)->Unit(benchmark::kMillisecond);

// The X server's share of showing the frame is outside this process: the wall clock.
void BM_PresentInWindowAgainstHeadless(benchmark::State& state)
{
    // One window for every call of the benchmark: the X server resets when
    // its last client leaves, and a window opened during the reset fails.
    static XlibWindow window;
    static std::string error;
    if (!window.IsOpen() && !window.Open(640, 960, "ovana-benchmark", error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!MakeSurface(state))
        return;
    auto inWindow = [] {
        PresentAndRead();
        window.Show(gFrame.data(), 640, 960);
    };
    benchmark_support::CompareWithReference(state, inWindow, &PresentAndRead, 1.0, 15, CLOCK_MONOTONIC);
    DestroyShellGfxDevice();
}
BENCHMARK(BM_PresentInWindowAgainstHeadless)->Unit(benchmark::kMillisecond);
} // namespace
