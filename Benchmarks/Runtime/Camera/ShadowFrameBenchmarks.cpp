// The demo's first level as the player draws it on llvmpipe through the
// OpenGL ES 2.0 device: started as the player starts (the scripting runtime,
// the shell's 640 x 480 surface and device, the first level), each frame
// cleared by the shell and run by the player loop. A frame with the sun's hard
// shadows (its 1024 map) against the same frame with the sun's shadows off, in
// the same run ("ratio" = with / without). Process CPU time, so llvmpipe's
// rasteriser threads count; the wall clock per frame is printed beside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Classes/ClassRegistration.h"
#include "PlatformDependent/Linux/ApplicationFolders.h"
#include "PlatformDependent/Linux/CreateGfxDevice.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/ApplicationPaths.h"

namespace
{
// The player's own start-up order; false with the benchmark skipped.
bool StartPlayerOnDemoData(benchmark::State& state)
{
    std::string error;
    if (!InstallApplicationFolders(OVANA_DEMO_DATA_FOLDER, error))
    {
        state.SkipWithError(error.c_str());
        return false;
    }
    const std::string dataFolder = GetApplicationDataPath();
    SetNativeClassList(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InstallPlayerModules();
    SetShellGfxDeviceKind(kShellDeviceGLES20);
    if (!InitializeMono({dataFolder + "/Managed"}, dataFolder + "/Managed") ||
        !PlayerInitEngineNoGraphics(dataFolder, GetPlatformFolders().bundle) ||
        !InitializeGfxDevice(&CreateGfxDevice) || !PlayerInitEngineGraphics())
    {
        state.SkipWithError("the player did not start on the demo folder");
        return false;
    }
    PlayerLoadFirstLevel();
    return true;
}

void BM_DemoFrameWithShadowsAgainstWithout(benchmark::State& state)
{
    LinuxApplicationShell shell;
    SetApplicationShell(&shell);
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    if (!StartPlayerOnDemoData(state))
        return;
    Light* sun = GetLightManagerPtr() != nullptr ? GetLightManager().GetMainLight() : nullptr;
    if (sun == nullptr || sun->GetShadowSettings().m_Type == 0)
    {
        state.SkipWithError("the demo's sun casts no shadows");
        return;
    }
    ShadowSettings& shadows = sun->GetWritableShadowSettings();
    const int shadowType = shadows.m_Type;
    const auto frame = [&](int type) {
        static const float kScreenColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        shadows.m_Type = type;
        GetGfxDevice().Clear(kGfxClearAll, kScreenColor, 1.0f, 0);
        PlayerLoop();
        GetGfxDevice().FinishRendering();
    };
    const auto withShadows = [&] { frame(shadowType); };
    const auto withoutShadows = [&] { frame(0); };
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
    ShutdownPlayer(true, true);
    SetGfxDevice(nullptr);
    DestroyShellGfxDevice();
    UninstallPlayerModules();
    SetApplicationShell(nullptr);
}
BENCHMARK(BM_DemoFrameWithShadowsAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(40);
} // namespace
