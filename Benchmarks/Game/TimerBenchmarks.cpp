// The timer's progress against a bare read of the game clock, 10^6 of each
// in the same run (the progress adds the clock seam, the span and the
// clamp), and 10^6 easing evaluations against the same walk through no
// curve; with the bytes each loop allocates (none).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"

namespace
{
const int kCalls = 1000000;

void Compare(benchmark::State& state, const char* ours, const char* reference, const char* oursBytes,
             const char* referenceBytes)
{
    CompareGameBenchmarkLoops(state, "TimerBenchmarkHost", kCalls, ours, reference, oursBytes, referenceBytes);
}

void BM_ProgressAgainstClockRead(benchmark::State& state)
{
    Compare(state, "ThroughProgress", "ThroughTimeRead", "progress_bytes", "clock_bytes");
}
BENCHMARK(BM_ProgressAgainstClockRead)->Unit(benchmark::kMillisecond);

void BM_EasingAgainstLinear(benchmark::State& state)
{
    Compare(state, "ThroughEasing", "ThroughLinear", "easing_bytes", "linear_bytes");
}
BENCHMARK(BM_EasingAgainstLinear)->Unit(benchmark::kMillisecond);
} // namespace
