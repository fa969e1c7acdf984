// 50 scores in one frame through the score labels (ScoreLabelSpawner's
// OnScoreChanged: the label's description from its tables, the text, the
// colour lookup, the font scale, then the world labels' SpawnSimple)
// against 50 bare WorldLabelSpawner.SpawnSimple calls with the same text,
// colour, rise and scale, in the player as it runs the score-label-benchmark
// test scene (see GamePlayerBenchmark.h). The scores are plain gains (49
// points, no rage), whose label is the number alone: both sides make the
// same 50 labels. Timed in alternating rounds of one run, the labels
// destroyed in a frame between the timed batches: "ours_ns",
// "reference_ns" (a batch of 50) and their "ratio", the same in
// milliseconds, and the managed bytes of each batch ("gc_bytes_per_batch",
// "reference_gc_bytes_per_batch"). The scene's host in the probe image runs
// the batches.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Game/GamePlayerBenchmark.h"
#include "Benchmarks/Support/ReferenceComparison.h"

namespace
{
const int kScores = 50;
const int kRounds = 31;
const char kHost[] = "ScoreLabelBenchmarkHost";

// A batch of the host's loop of that name: the bytes it allocated, -1 when it failed.
long long Batch(const char* name)
{
    int count = kScores;
    void* arguments[1] = {&count};
    return GamePlayerHostAnswer<long long>(CallGamePlayerHost(kHost, name, arguments, 1), -1);
}

// The labels a batch made, destroyed by the frame after; how many there were.
int Clear()
{
    const int made = GamePlayerHostAnswer<int>(CallGamePlayerHost(kHost, "Clear"), -1);
    DemoPlayerSession::Frame();
    return made;
}

// CPU nanoseconds of one batch; its labels cleared after, outside the time.
double TimedBatch(const char* name, bool& failed)
{
    const double start = benchmark_support::CpuNanoseconds();
    failed = Batch(name) < 0 || failed;
    const double nanoseconds = benchmark_support::CpuNanoseconds() - start;
    failed = Clear() != kScores || failed;
    return nanoseconds;
}

void BM_FiftyScoreLabelsAgainstBareSpawnSimple(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!StartGamePlayerLevel(session, state, OVANA_GAME_BENCHMARK_DATA_FOLDER, kHost))
        return;
    // A first batch of each outside the timing, which also counts their labels and bytes.
    const long long bytes = Batch("Scores");
    const bool oursMade = Clear() == kScores;
    const long long referenceBytes = Batch("BareSimple");
    const bool referenceMade = Clear() == kScores;
    if (bytes < 0 || referenceBytes < 0 || !oursMade || !referenceMade)
    {
        state.SkipWithError("a batch failed or made the wrong number of labels (an exception is logged)");
        return;
    }
    bool failed = false;
    for (auto _ : state)
    {
        failed = Batch("Scores") < 0 || failed;
        state.PauseTiming();
        Clear();
        state.ResumeTiming();
    }
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < kRounds; ++round)
    {
        ours.push_back(TimedBatch("Scores", failed));
        reference.push_back(TimedBatch("BareSimple", failed));
    }
    if (failed)
    {
        state.SkipWithError("a timed batch failed (its exception is logged)");
        return;
    }
    const double oursNs = GamePlayerMedian(ours);
    const double referenceNs = GamePlayerMedian(reference);
    state.counters["ours_ns"] = oursNs;
    state.counters["reference_ns"] = referenceNs;
    state.counters["ratio"] = oursNs / referenceNs;
    state.counters["ms_per_batch"] = oursNs / 1e6;
    state.counters["reference_ms_per_batch"] = referenceNs / 1e6;
    state.counters["gc_bytes_per_batch"] = double(bytes);
    state.counters["reference_gc_bytes_per_batch"] = double(referenceBytes);
}
BENCHMARK(BM_FiftyScoreLabelsAgainstBareSpawnSimple)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
