// CommonUtil's lazy Where, Select and Sum over 10^5 ints against the same
// work in a hand loop, in the same run; with the bytes each allocates.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"

namespace
{
const int kCalls = 100000;

void Compare(benchmark::State& state, const char* ours, const char* reference, const char* oursBytes,
             const char* referenceBytes)
{
    CompareGameBenchmarkLoops(state, "CommonUtilBenchmarkHost", kCalls, ours, reference, oursBytes, referenceBytes);
}

void BM_ChainAgainstHandLoop(benchmark::State& state)
{
    Compare(state, "ThroughChain", "ThroughHandLoop", "chain_bytes", "loop_bytes");
}
BENCHMARK(BM_ChainAgainstHandLoop)->Unit(benchmark::kMillisecond);
} // namespace
