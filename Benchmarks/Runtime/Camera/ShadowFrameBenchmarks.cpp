// The demo's first level as the player draws it on llvmpipe through the
// OpenGL ES 2.0 device (started as the player starts, 640 x 480): a frame
// with the sun's hard shadows (its 1024 map) against the same frame with the
// sun's shadows off, in the same run ("ratio" = with / without). Process CPU
// time, so llvmpipe's rasteriser threads count; the wall clock per frame is
// printed beside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Misc/DemoPlayerSession.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
void BM_DemoFrameWithShadowsAgainstWithout(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!session.Start(state, OVANA_DEMO_DATA_FOLDER))
        return;
    Light* sun = GetLightManagerPtr() != nullptr ? GetLightManager().GetMainLight() : nullptr;
    if (sun == nullptr || sun->GetShadowSettings().m_Type == 0)
    {
        state.SkipWithError("the demo's sun casts no shadows");
        return;
    }
    ShadowSettings& shadows = sun->GetWritableShadowSettings();
    const int shadowType = shadows.m_Type;
    const auto withShadows = [&] {
        shadows.m_Type = shadowType;
        DemoPlayerSession::Frame();
    };
    const auto withoutShadows = [&] {
        shadows.m_Type = 0;
        DemoPlayerSession::Frame();
    };
    for (int warm = 0; warm < 5; ++warm)
    {
        withShadows();
        withoutShadows();
    }
    benchmark_support::CompareWithReference(state, withShadows, withoutShadows, 1.0, 9, CLOCK_PROCESS_CPUTIME_ID);
    std::vector<double> wallWith, wallWithout;
    for (int round = 0; round < 9; ++round)
    {
        wallWith.push_back(benchmark_support::NanosecondsPerCall(5, withShadows, CLOCK_MONOTONIC));
        wallWithout.push_back(benchmark_support::NanosecondsPerCall(5, withoutShadows, CLOCK_MONOTONIC));
    }
    state.counters["with_wall_ms"] = benchmark_support::Median(wallWith) / 1e6;
    state.counters["without_wall_ms"] = benchmark_support::Median(wallWithout) / 1e6;
    state.counters["screen_w"] = GetScreenManagerPtr() != nullptr ? GetScreenManager().GetWidth() : 0;
    state.counters["screen_h"] = GetScreenManagerPtr() != nullptr ? GetScreenManager().GetHeight() : 0;
    shadows.m_Type = shadowType;
}
BENCHMARK(BM_DemoFrameWithShadowsAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(40);
} // namespace
