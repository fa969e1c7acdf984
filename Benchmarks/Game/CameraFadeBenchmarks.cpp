// A camera's render with the camera fade's quad (its render-object call:
// the excluded-layer check, the overlay material's pass and a half-opaque
// full-viewport quad through immediate GL) against the same camera's render
// with the fade switched off, in the player as it runs the fade-benchmark
// test scene (see GamePlayerBenchmark.h: one camera over a cube), in the
// same run. Each call renders the scene's cameras 10 times and finishes on
// the device, so "ours_ns", "reference_ns" and their "ratio" are wall time
// a render (the device draws on worker threads); "us_per_render" and
// "reference_us_per_render" are the same in microseconds.
#include <benchmark/benchmark.h>

#include <ctime>

#include "Benchmarks/Game/GamePlayerBenchmark.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const char kHost[] = "FadeBenchmarkHost";
const int kRenders = 10;

bool Show(bool on)
{
    void* arguments[1] = {&on};
    CallGamePlayerHost(kHost, "Show", arguments, 1);
    return GamePlayerHostAnswer<bool>(CallGamePlayerHost(kHost, "Ready"), false) == on;
}

void Renders()
{
    for (int i = 0; i < kRenders; ++i)
        GetRenderManager().RenderCameras();
    GetGfxDevice().FinishRendering();
}

void BM_CameraRenderWithTheFadeQuadAgainstWithout(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!StartGamePlayerLevel(session, state, OVANA_GAME_BENCHMARK_DATA_FOLDER, kHost))
        return;
    if (!Show(false) || !Show(true))
    {
        state.SkipWithError("the camera fade could not be switched");
        return;
    }
    bool switched = true;
    benchmark_support::CompareWithReference(
        state,
        [&] {
            switched &= Show(true);
            Renders();
        },
        [&] {
            switched &= Show(false);
            Renders();
        },
        kRenders, 15, CLOCK_MONOTONIC);
    if (!switched)
    {
        state.SkipWithError("the camera fade did not follow its switch");
        return;
    }
    state.counters["us_per_render"] = state.counters["ours_ns"] / 1e3;
    state.counters["reference_us_per_render"] = state.counters["reference_ns"] / 1e3;
    Show(true);
    DemoPlayerSession::Frame();
}
// A fixed count: the function runs once, as the player starts once a process.
BENCHMARK(BM_CameraRenderWithTheFadeQuadAgainstWithout)->Iterations(150)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
