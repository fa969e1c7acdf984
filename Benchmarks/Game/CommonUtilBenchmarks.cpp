// CommonUtil's lazy Where, Select and Sum over 10^5 ints against the same
// work in a hand loop, in the same run; with the bytes each allocates.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kCalls = 100000;

MonoMethod* Method(const char* name, int arguments)
{
    GameBenchmarkRuntime();
    return GameBenchmarkMethod("", "CommonUtilBenchmarkHost", name, arguments);
}

int64_t LastAllocated()
{
    MonoMethod* method = Method("LastAllocated", 0);
    MonoObject* bytes = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return bytes != nullptr ? *static_cast<int64_t*>(mono_object_unbox(bytes)) : -1;
}

// Times ours against the reference loop, both static methods taking the call count.
void Compare(benchmark::State& state, const char* ours, const char* reference, const char* oursBytes,
             const char* referenceBytes)
{
    MonoMethod* oursMethod = Method(ours, 1);
    MonoMethod* referenceMethod = Method(reference, 1);
    int count = kCalls;
    void* arguments[1] = {&count};
    if (oursMethod == nullptr || referenceMethod == nullptr ||
        CallGameBenchmarkStatic(oursMethod, arguments) == nullptr ||
        CallGameBenchmarkStatic(referenceMethod, arguments) == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a loop threw");
        return;
    }
    CallGameBenchmarkStatic(oursMethod, arguments);
    const int64_t ourBytes = LastAllocated();
    CallGameBenchmarkStatic(referenceMethod, arguments);
    const int64_t theirBytes = LastAllocated();
    benchmark_support::CompareWithReference(
        state, [&] { CallGameBenchmarkStatic(oursMethod, arguments); },
        [&] { CallGameBenchmarkStatic(referenceMethod, arguments); }, kCalls, 15);
    state.counters[oursBytes] = double(ourBytes);
    state.counters[referenceBytes] = double(theirBytes);
}

void BM_ChainAgainstHandLoop(benchmark::State& state)
{
    Compare(state, "ThroughChain", "ThroughHandLoop", "chain_bytes", "loop_bytes");
}
BENCHMARK(BM_ChainAgainstHandLoop)->Unit(benchmark::kMillisecond);
} // namespace
