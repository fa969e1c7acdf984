// A frame's worth of hits along the whole road, 10^3 credited contacts
// handed to a unit's receiver (its tag checks, the giant's weapon check,
// the event, the score listener and keeper with their lookups, the
// counters; the unit's own reaction does nothing), against 10^3 bare
// GameStats.IncrementCount5 calls, in the same run, in the player as it runs
// the hit-benchmark test scene (see DemoPlayerSession.h): "ours_ns" and
// "reference_ns" a batch of 10^3 (their "ratio"), the same in
// milliseconds, and the managed bytes each batch allocated
// ("gc_bytes_per_batch", "reference_gc_bytes_per_batch"; expected 0). The
// scene's host in the probe image runs the batches.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GamePlayerBenchmark.h"
#include "Benchmarks/Support/ReferenceComparison.h"

namespace
{
const int kBatch = 1000;
const char kHost[] = "HitBenchmarkHost";

// A batch of the host's loop of that name: the bytes it allocated, -1 when it failed.
long long Batch(const char* name)
{
    int count = kBatch;
    void* arguments[1] = {&count};
    return GamePlayerHostAnswer<long long>(CallGamePlayerHost(kHost, name, arguments, 1), -1);
}

void BM_HitsAlongTheRoadAgainstBareCounts(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!StartGamePlayerLevel(session, state, OVANA_GAME_BENCHMARK_DATA_FOLDER, kHost))
        return;
    long long bytes = 0;
    long long referenceBytes = 0;
    bool failed = false;
    auto ours = [&] {
        bytes = Batch("Hits");
        failed = failed || bytes < 0;
    };
    auto reference = [&] {
        referenceBytes = Batch("BareCounts");
        failed = failed || referenceBytes < 0;
    };
    // A first batch of each outside the timing: the road's lookups fill their caches.
    ours();
    reference();
    benchmark_support::CompareWithReference(state, ours, reference);
    if (failed)
    {
        state.SkipWithError("a batch failed (its exception is logged)");
        return;
    }
    state.counters["ms_per_batch"] = state.counters["ours_ns"] / 1e6;
    state.counters["reference_ms_per_batch"] = state.counters["reference_ns"] / 1e6;
    state.counters["gc_bytes_per_batch"] = double(bytes);
    state.counters["reference_gc_bytes_per_batch"] = double(referenceBytes);
    DemoPlayerSession::Frame();
}
BENCHMARK(BM_HitsAlongTheRoadAgainstBareCounts)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
