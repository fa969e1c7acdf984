// SegmentMarker.IsForward (both ends put at the reference's height, then
// two inverse point transforms of the reference) against one
// Transform.InverseTransformPoint of the same reference, in the same run;
// expected about 2 x the reference.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kCalls = 1000;
const char kHost[] = "MarkerBenchmarkHost";

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {kHost, "SegmentMarker"}});
        return MakeGameBenchmarkHost(kHost);
    }();
    return host;
}

// The host's method with the count (none for -1); null when it is missing or throws.
MonoObject* Call(MonoBehaviour& host, const char* name, int count, bool* ran = nullptr)
{
    return CallGameBenchmarkHost(host, kHost, name, count, ran);
}

void BM_IsForwardAgainstOneInverseTransformPoint(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    bool made = false;
    if (host != nullptr)
        Call(*host, "MakeMarker", -1, &made);
    if (!made)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    if (Call(*host, "ForwardCalls", kCalls) == nullptr || Call(*host, "InverseCalls", kCalls) == nullptr)
    {
        state.SkipWithError("IsForward or the inverse transform threw");
        return;
    }
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "ForwardCalls", kCalls); }, [&] { Call(*host, "InverseCalls", kCalls); }, kCalls);
}
BENCHMARK(BM_IsForwardAgainstOneInverseTransformPoint)->Unit(benchmark::kMicrosecond);
} // namespace
