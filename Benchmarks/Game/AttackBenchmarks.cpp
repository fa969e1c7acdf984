// A frame of an attack sequence (the follow step's signed angle to the
// target handed to the torso, the torso's aim loop weighting its three
// clips, and a target zone pruning its 20 live entries) against an idle
// frame (the time update, the same behaviour and coroutine passes with
// nothing in them), in the same run; "gc_bytes_per_frame" is the managed
// heap bytes the sequence's frames allocated after its start (expected 0).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kFrames = 1000;

// The clock and the coroutines, and the behaviours' Update before them,
// where the zone prunes.
void Frame()
{
    AdvanceGameBenchmarkClock(0.02);
    GetBehaviourManager().Update();
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
}

MonoObject* Call(MonoBehaviour& host, const char* name, bool* ran = nullptr)
{
    return CallGameBenchmarkHost(host, "AttackBenchmarkHost", name, -1, ran);
}

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {"AttackBenchmarkHost", "TorsoAim", "AttackInput", "AttackTarget", "TargetZone"}});
        StartGameBenchmarkFrames();
        MonoBehaviour* made = MakeGameBenchmarkHost("AttackBenchmarkHost");
        RunGameBenchmarkStartup();
        bool ran = false;
        if (made != nullptr)
            Call(*made, "MakeParts", &ran);
        // The parts' start (the torso fades its clips out) before any sequence.
        RunGameBenchmarkStartup();
        return ran ? made : nullptr;
    }();
    return host;
}

bool Flag(MonoObject* boxed)
{
    return boxed != nullptr && *static_cast<bool*>(mono_object_unbox(boxed));
}

// Ours: a sequence started, kFrames frames of it, stopped; the reference: as many idle frames.
void BM_SequenceFrameAgainstAnIdleFrame(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    bool started = false;
    if (host != nullptr)
        Call(*host, "StartSequence", &started);
    // Past the torso's blend-in, whose coroutine then ends.
    for (int i = 0; i < 20; ++i)
        Frame();
    if (!started || !Flag(Call(*host, "Running")))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or the sequence did not run");
        return;
    }
    Call(*host, "StartCounting");
    for (int i = 0; i < kFrames; ++i)
        Frame();
    MonoObject* bytes = Call(*host, "Allocated");
    const bool stillRunning = Flag(Call(*host, "Running"));
    Call(*host, "StopSequence");
    if (!stillRunning)
    {
        state.SkipWithError("the sequence stopped early");
        return;
    }
    benchmark_support::CompareWithReference(
        state,
        [&] {
            Call(*host, "StartSequence");
            for (int i = 0; i < kFrames; ++i)
                Frame();
            Call(*host, "StopSequence");
        },
        [&] {
            for (int i = 0; i < kFrames; ++i)
                Frame();
        },
        kFrames);
    state.counters["gc_bytes_per_frame"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) / kFrames : -1.0;
}
BENCHMARK(BM_SequenceFrameAgainstAnIdleFrame)->Unit(benchmark::kMicrosecond);
} // namespace
