#pragma once
// Times an engine path against the floor it is judged by, in the same run:
// after Google Benchmark's own loop over `ours`, both are timed again in
// alternating rounds and the medians of the rounds are reported as the
// counters "ours_ns", "reference_ns" and "ratio" (ours / reference). The
// rounds count CPU time, so time the machine gives to other processes does
// not count; rounds that alternate keep a burst of load from landing on one
// side only, and the median drops the rounds such a burst spoiled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

// Keeps the compiler from turning a per-value loop into a vector loop: a
// field read is one value at a time, so its floor is too.
#if defined(__clang__)
#define OVANA_BENCHMARK_SCALAR_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#define OVANA_BENCHMARK_SCALAR_FUNCTION
#else
#define OVANA_BENCHMARK_SCALAR_LOOP
#define OVANA_BENCHMARK_SCALAR_FUNCTION __attribute__((optimize("no-tree-vectorize")))
#endif

namespace benchmark_support
{
// CPU time of the calling thread, or of the whole process when the work
// hands itself to another thread.
inline double CpuNanoseconds(clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

template <class Operation>
double NanosecondsPerCall(int64_t calls, Operation& operation, clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    const double start = CpuNanoseconds(clock);
    for (int64_t i = 0; i < calls; ++i)
        operation();
    return (CpuNanoseconds(clock) - start) / static_cast<double>(calls);
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `perItem` divides both figures, so a call that handles many items (bytes,
// objects) reports per item; the ratio does not change. Work spread over
// worker threads is timed by the process's CPU clock or the wall clock
// (CLOCK_MONOTONIC) instead of the calling thread's.
template <class Ours, class Reference>
void CompareWithReference(benchmark::State& state, Ours ours, Reference reference, double itemsPerCall = 1.0,
                          int rounds = 15, clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    for (auto _ : state)
        ours();
    const int64_t callsPerRound = std::max<int64_t>(1, state.iterations() / rounds);
    std::vector<double> oursRounds;
    std::vector<double> referenceRounds;
    for (int round = 0; round < rounds; ++round)
    {
        oursRounds.push_back(NanosecondsPerCall(callsPerRound, ours, clock));
        referenceRounds.push_back(NanosecondsPerCall(callsPerRound, reference, clock));
    }
    const double oursNs = Median(oursRounds) / itemsPerCall;
    const double referenceNs = Median(referenceRounds) / itemsPerCall;
    state.counters["ours_ns"] = oursNs;
    state.counters["reference_ns"] = referenceNs;
    state.counters["ratio"] = oursNs / referenceNs;
}
} // namespace benchmark_support
