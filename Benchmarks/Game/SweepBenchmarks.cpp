// A frame of the giant's sweeper while it sweeps (its coroutine's step: the
// timer's progress, the slerp between the range's directions, the pivot
// turned, and the hit box's shape following the pivot) against an idle
// frame (the time update and the same coroutine pass with nothing in it),
// in the same run; "gc_bytes_per_frame" is the managed heap bytes the
// sweeping frames allocated after the sweep's start (expected 0).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const int kFrames = 1000;
// The host's method of that name (no arguments); null when it is missing or
// throws, and for a method that returns nothing.
MonoObject* Call(MonoBehaviour& host, const char* name, bool* ran = nullptr)
{
    return CallGameBenchmarkHost(host, "SweepBenchmarkHost", name, -1, ran);
}

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        // Physics starts with the classes, over the real kit.
        SetPhysicsKit(&GetBulletPhysicsKit());
        GameBenchmarkRuntime({true, {"SweepBenchmarkHost", "GiantSweeper"}});
        StartGameBenchmarkFrames();
        SetManagerPtrInContext(kPhysicsManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                    PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
        GetPhysicsManager().FinishLoad(0);
        MonoBehaviour* made = MakeGameBenchmarkHost("SweepBenchmarkHost");
        RunGameBenchmarkStartup();
        bool ran = false;
        if (made != nullptr)
            Call(*made, "MakeSweeper", &ran);
        // The sweeper's start, which turns its box off, before any sweep.
        RunGameBenchmarkStartup();
        return ran ? made : nullptr;
    }();
    return host;
}

bool Flag(MonoObject* boxed)
{
    return boxed != nullptr && *static_cast<bool*>(mono_object_unbox(boxed));
}

// Ours: a sweep started, kFrames frames of it, stopped (the start and stop
// spread over the frames); the reference: as many idle frames.
void BM_SweepingFrameAgainstAnIdleFrame(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    bool swept = false;
    if (host != nullptr)
        Call(*host, "StartSweep", &swept);
    RunGameBenchmarkFrame();
    if (!swept || !Flag(Call(*host, "Sweeping")))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or the sweep did not start");
        return;
    }
    Call(*host, "StartCounting");
    for (int i = 0; i < kFrames; ++i)
        RunGameBenchmarkFrame();
    MonoObject* bytes = Call(*host, "Allocated");
    const bool stillSweeping = Flag(Call(*host, "Sweeping"));
    Call(*host, "StopSweep");
    if (!stillSweeping || Flag(Call(*host, "Sweeping")))
    {
        state.SkipWithError("the sweep ended early, or did not stop");
        return;
    }
    benchmark_support::CompareWithReference(
        state,
        [&] {
            Call(*host, "StartSweep");
            for (int i = 0; i < kFrames; ++i)
                RunGameBenchmarkFrame();
            Call(*host, "StopSweep");
        },
        [&] {
            for (int i = 0; i < kFrames; ++i)
                RunGameBenchmarkFrame();
        },
        kFrames);
    state.counters["gc_bytes_per_frame"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) / kFrames : -1.0;
}
BENCHMARK(BM_SweepingFrameAgainstAnIdleFrame)->Unit(benchmark::kMicrosecond);
} // namespace
