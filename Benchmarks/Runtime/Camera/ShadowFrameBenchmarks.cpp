// The demo's first level as the player draws it on llvmpipe through the
// OpenGL ES 2.0 device: a frame with the sun's hard shadows against the same
// frame with the sun's shadows off, both in the same run ("ratio" = with /
// without). Process CPU time, so llvmpipe's rasteriser threads count.
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Classes/ClassRegistration.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
void BM_DemoFrameWithShadowsAgainstWithout(benchmark::State& state)
{
    HeadlessGLES20Device gl;
    if (!gl.Create(state, 640, 480))
        return;
    LinuxApplicationShell shell;
    const std::string data = OVANA_DEMO_DATA_FOLDER;
    SetNativeClassList(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    SetApplicationShell(&shell);
    InstallPlayerModules();
    if (!PlayerInitEngineNoGraphics(data, data.substr(0, data.size() - 5)) || !PlayerInitEngineGraphics() ||
        !InitializeEngineGraphics())
    {
        state.SkipWithError("the player did not start on the demo folder");
        return;
    }
    PlayerLoadFirstLevel();
    Light* sun = GetLightManagerPtr() != nullptr ? GetLightManager().GetMainLight() : nullptr;
    if (sun == nullptr || sun->GetShadowSettings().m_Type == 0)
    {
        state.SkipWithError("the demo's sun casts no shadows");
        return;
    }
    ShadowSettings& shadows = sun->GetWritableShadowSettings();
    const auto frame = [&](int type) {
        shadows.m_Type = type;
        PlayerLoop();
        GetGfxDevice().FinishRendering();
    };
    const auto withShadows = [&] { frame(1); };
    const auto withoutShadows = [&] { frame(0); };
    withShadows();
    withoutShadows();
    benchmark_support::CompareWithReference(state, withShadows, withoutShadows, 1.0, 9, CLOCK_PROCESS_CPUTIME_ID);
    shadows.m_Type = 1;
    ShutdownPlayer(true, true);
    SetApplicationShell(nullptr);
}
BENCHMARK(BM_DemoFrameWithShadowsAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(40);
} // namespace
