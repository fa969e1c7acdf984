// Job scheduler latency and scaling over worker counts. The scaling benchmark
// also times the same jobs run inline on the caller and reports
// "speedup" = inline time / scheduled time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Does no work, so the time measured around it is the scheduler's own.
unsigned Nothing(void*) { return 0; }

// A few microseconds of arithmetic.
unsigned SmallWork(void* data)
{
    unsigned value = *static_cast<unsigned*>(data);
    // Each step needs the value of the one before, and unsigned overflow wraps by definition. The
    // result is returned so that the loop has a use.
    for (int i = 0; i < 2000; ++i)
        value = value * 1664525u + 1013904223u;
    return value;
}

// One group of one empty job: begin, submit, wait.
void BeginSubmitWait(benchmark::State& state)
{
    // Made outside the timed loop, so starting the scheduler is not counted; the argument is its
    // worker count.
    JobScheduler scheduler(static_cast<int>(state.range(0)));
    unsigned result = 0;
    for (auto _ : state)
    {
        const int group = scheduler.BeginGroup(1);
        scheduler.SubmitJob(group, &Nothing, nullptr, &result);
        scheduler.WaitForGroup(group);
    }
}
// Wall-clock time, since the calling thread's CPU time would leave out what the workers do.
BENCHMARK(BeginSubmitWait)->Arg(0)->Arg(1)->Arg(3)->Arg(7)->UseRealTime();

void Scaling(benchmark::State& state)
{
    constexpr int kJobs = 10000;
    JobScheduler scheduler(static_cast<int>(state.range(0)));
    // Each job has its own input and result element, and neither vector is resized, so the
    // pointers given to the scheduler stay valid until the wait returns.
    std::vector<unsigned> inputs(kJobs), results(kJobs);
    for (int i = 0; i < kJobs; ++i)
        inputs[i] = static_cast<unsigned>(i);

    using Clock = std::chrono::steady_clock;
    double scheduledNs = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const int group = scheduler.BeginGroup(kJobs);
        for (int i = 0; i < kJobs; ++i)
            scheduler.SubmitJob(group, &SmallWork, &inputs[i], &results[i]);
        scheduler.WaitForGroup(group);
        // Sums submission and waiting over all iterations.
        scheduledNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    const auto start = Clock::now();
    // Repeats the jobs once per timed iteration, so both totals cover the same work: 50 iterations
    // mean 500,000 jobs on each side, and the ratio needs no further scaling. With 40 ms inline
    // and 10 ms scheduled, the speedup is 4.
    for (int64_t n = 0; n < state.iterations(); ++n)
        for (int i = 0; i < kJobs; ++i)
            results[i] = SmallWork(&inputs[i]);
    const double inlineNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    benchmark::DoNotOptimize(results.data());
    state.counters["speedup"] = inlineNs / scheduledNs;
    // The rate divides by the benchmark's own measured time, which excludes the inline pass after
    // the loop.
    state.counters["jobs_per_s"] = benchmark::Counter(static_cast<double>(kJobs) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(Scaling)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace
