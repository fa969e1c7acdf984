// A frame of the giant's gain flash over 8 materials (its strength and tint
// written on every material, from its timer) against the same pulse
// written by hand over 8 copies in a coroutine of the host's, in the same
// run; each round starts its flash (the copies made) and ends it (the
// copies destroyed). The frames advance the clock by 10 µs, so one flash of
// 0.6 s spans every frame of a round. "gc_bytes_per_frame" is the managed
// heap bytes a flash's frames allocate after its first (expected 0).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Shaders/Asset/ShadersRegistration.h"

namespace
{
const int kFrames = 1000;

void Frame()
{
    AdvanceGameBenchmarkClock(0.00001);
    GetBehaviourManager().Update();
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
}

MonoObject* Call(MonoBehaviour& host, const char* name, bool* ran = nullptr)
{
    return CallGameBenchmarkHost(host, "FlashBenchmarkHost", name, -1, ran);
}

bool Flag(MonoObject* boxed)
{
    return boxed != nullptr && *static_cast<bool*>(mono_object_unbox(boxed));
}

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {"FlashBenchmarkHost", "MaterialFlash"}});
        // Materials made from shader text, with the sheets the flash writes.
        kShadersModule.install();
        StartGameBenchmarkFrames();
        MonoBehaviour* made = MakeGameBenchmarkHost("FlashBenchmarkHost");
        RunGameBenchmarkStartup();
        const bool ready = made != nullptr && Flag(Call(*made, "MakeParts"));
        // The flash's start takes the renderer's own materials.
        RunGameBenchmarkStartup();
        return ready ? made : nullptr;
    }();
    return host;
}

void BM_GainFlashFrameOverEightMaterials(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or shaders cannot be made here");
        return;
    }
    Call(*host, "StartFlash");
    Frame();
    Call(*host, "StartCounting");
    for (int i = 0; i < kFrames; ++i)
        Frame();
    MonoObject* bytes = Call(*host, "Allocated");
    const bool flashing = Flag(Call(*host, "Flashing"));
    Call(*host, "StopFlash");
    if (!flashing)
    {
        state.SkipWithError("the gain flash did not pulse its materials");
        return;
    }
    benchmark_support::CompareWithReference(
        state,
        [&] {
            Call(*host, "StartFlash");
            for (int i = 0; i < kFrames; ++i)
                Frame();
            Call(*host, "StopFlash");
            Frame();
        },
        [&] {
            Call(*host, "StartByHand");
            for (int i = 0; i < kFrames; ++i)
                Frame();
            Call(*host, "StopByHand");
            Frame();
        },
        kFrames);
    state.counters["gc_bytes_per_frame"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) / kFrames : -1.0;
}
BENCHMARK(BM_GainFlashFrameOverEightMaterials)->Unit(benchmark::kMicrosecond);
} // namespace
