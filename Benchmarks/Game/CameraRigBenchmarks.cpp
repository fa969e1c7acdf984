// The camera rig's frame with four layers and a running shake, through its
// own late update (the layers' shots asked, blended and the camera placed),
// against the same late update with compositing off (the rig disabled), in
// the same run; "gc_bytes_per_frame" is the managed heap bytes the
// composing frames allocated (expected 0).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const int kFrames = 1000;
const char kHost[] = "CameraBenchmarkHost";
MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {kHost, "CameraRig", "AnchoredShot", "LookAtShot", "DollyShot", "ShakeEffect"}});
        StartGameBenchmarkFrames();
        MonoBehaviour* made = MakeGameBenchmarkHost(kHost);
        RunGameBenchmarkStartup();
        AdvanceGameBenchmarkClock(0.02);
        return made;
    }();
    return host;
}

MonoObject* Call(MonoBehaviour& host, const char* name, int count, bool* ran = nullptr)
{
    return CallGameBenchmarkHost(host, kHost, name, count, ran);
}

bool True(MonoObject* boxed)
{
    return boxed != nullptr && *static_cast<bool*>(mono_object_unbox(boxed));
}

void BM_RigFrameWithFourLayersAndAShakeAgainstTheRigDisabled(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    bool made = false;
    if (host != nullptr)
        Call(*host, "MakeRig", -1, &made);
    if (!made)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    if (!True(Call(*host, "ComposingFrames", kFrames)) || !True(Call(*host, "DisabledFrames", kFrames)))
    {
        state.SkipWithError("the rig's frames threw or the shake did not run");
        return;
    }
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "ComposingFrames", kFrames); }, [&] { Call(*host, "DisabledFrames", kFrames); },
        kFrames);
    Call(*host, "ComposingFrames", kFrames);
    MonoObject* bytes = Call(*host, "LastAllocated", -1);
    state.counters["gc_bytes_per_frame"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) / kFrames : -1.0;
}
BENCHMARK(BM_RigFrameWithFourLayersAndAShakeAgainstTheRigDisabled)->Unit(benchmark::kMicrosecond);
} // namespace
