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

namespace
{
void BM_HitsAlongTheRoadAgainstBareCounts(benchmark::State& state)
{
    CompareGamePlayerBatches(state, OVANA_GAME_BENCHMARK_DATA_FOLDER,
                             {"HitBenchmarkHost", "Hits", "BareCounts", 1000, 1.0, "batch"});
}
BENCHMARK(BM_HitsAlongTheRoadAgainstBareCounts)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
