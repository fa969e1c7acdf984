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
#include "Benchmarks/Support/ReferenceComparison.h"

namespace
{
const int kFramesPerBatch = 10;
const char kHost[] = "ArtilleryBenchmarkHost";

// A batch of the host's loop of that name: the bytes it allocated, -1 when it failed.
long long Batch(const char* name)
{
    int frames = kFramesPerBatch;
    void* arguments[1] = {&frames};
    return GamePlayerHostAnswer<long long>(CallGamePlayerHost(kHost, name, arguments, 1), -1);
}

void BM_FiftyShellsInFlightAgainstBareRaycasts(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!StartGamePlayerLevel(session, state, OVANA_GAME_BENCHMARK_DATA_FOLDER, kHost))
        return;
    long long bytes = 0;
    long long referenceBytes = 0;
    bool failed = false;
    auto ours = [&] {
        bytes = Batch("Flights");
        failed = failed || bytes < 0;
    };
    auto reference = [&] {
        referenceBytes = Batch("BareRays");
        failed = failed || referenceBytes < 0;
    };
    ours();
    reference();
    benchmark_support::CompareWithReference(state, ours, reference, double(kFramesPerBatch));
    // A shell that struck something would have stopped casting: the timing would not be of flights.
    const int struck = GamePlayerHostAnswer<int>(CallGamePlayerHost(kHost, "Struck"), -1);
    if (failed || struck != 0)
    {
        state.SkipWithError(failed ? "a batch failed (its exception is logged)" : "a shell struck something");
        return;
    }
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    state.counters["reference_ms_per_frame"] = state.counters["reference_ns"] / 1e6;
    state.counters["gc_bytes_per_frame"] = double(bytes) / kFramesPerBatch;
    state.counters["reference_gc_bytes_per_frame"] = double(referenceBytes) / kFramesPerBatch;
    DemoPlayerSession::Frame();
}
BENCHMARK(BM_FiftyShellsInFlightAgainstBareRaycasts)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
