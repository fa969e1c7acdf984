// Fifty shells in flight with their ray-casts, frame by frame (gravity, the
// step, the ray along it on the shells' layers, the move; they meet
// nothing), against the same fifty bare Physics.Raycast calls a frame, in
// the same run, in the player as it runs the artillery-benchmark test scene
// (see GamePlayerBenchmark.h): "ours_ns" and "reference_ns" a frame (their
// "ratio"), the same in milliseconds, and the managed bytes a frame of each
// allocated ("gc_bytes_per_frame", "reference_gc_bytes_per_frame";
// expected 0). The scene's host in the probe image flies the shells.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GamePlayerBenchmark.h"

namespace
{
const int kFramesPerBatch = 10;
const char kHost[] = "ArtilleryBenchmarkHost";

// A shell that struck something would have stopped casting: the timing would not be of flights.
const char* ShellStruckError()
{
    const int struck = GamePlayerHostAnswer<int>(CallGamePlayerHost(kHost, "Struck"), -1);
    return struck != 0 ? "a shell struck something" : nullptr;
}

void BM_FiftyShellsInFlightAgainstBareRaycasts(benchmark::State& state)
{
    CompareGamePlayerBatches(state, OVANA_GAME_BENCHMARK_DATA_FOLDER,
                             {kHost, "Flights", "BareRays", kFramesPerBatch, double(kFramesPerBatch), "frame"},
                             ShellStruckError);
}
BENCHMARK(BM_FiftyShellsInFlightAgainstBareRaycasts)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
