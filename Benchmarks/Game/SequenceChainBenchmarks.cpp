// A chain of 100 sequence nodes completing in one frame (each completes when
// activated, which activates the next), against the same chain of plain
// managed objects with the same virtual activation, in the same run:
// "ms_per_chain" is what one run of the chain takes. The nodes' completion
// lines are counted by the host instead of written.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kChainLength = 100;
const int kChains = 1000;
const char kHost[] = "SequenceChainBenchmarkHost";

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {kHost, "SequenceChainBenchmarkNode"}});
        StartGameBenchmarkFrames();
        MonoBehaviour* made = MakeGameBenchmarkHost(kHost);
        RunGameBenchmarkStartup();
        return made;
    }();
    return host;
}

MonoObject* Call(MonoBehaviour& host, const char* name, int count, bool* ran = nullptr)
{
    return CallGameBenchmarkHost(host, kHost, name, count, ran);
}

void BM_ChainOf100NodesCompletingInOneFrameAgainstPlainObjects(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    MonoObject* lines = host != nullptr ? Call(*host, "MakeChain", kChainLength) : nullptr;
    if (lines == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    if (*static_cast<int*>(mono_object_unbox(lines)) != kChainLength)
    {
        state.SkipWithError("the chain did not complete each node once");
        return;
    }
    // The nodes' start-up has run: a chain started from here is a chain of started nodes.
    RunGameBenchmarkStartup();
    bool ran = false;
    Call(*host, "RunChains", 10, &ran);
    if (!ran)
    {
        state.SkipWithError("a run of the chain threw");
        return;
    }
    Call(*host, "RunPlainChains", 10);
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "RunChains", kChains); }, [&] { Call(*host, "RunPlainChains", kChains); }, kChains);
    state.counters["ms_per_chain"] = state.counters["ours_ns"] / 1e6;
    Call(*host, "Release", -1);
}
BENCHMARK(BM_ChainOf100NodesCompletingInOneFrameAgainstPlainObjects)->Unit(benchmark::kMillisecond);
} // namespace
