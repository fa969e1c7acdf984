// 50 scores in one frame through the score labels (ScoreLabelSpawner's
// OnScoreChanged: the label's description from its tables, the text, the
// colour lookup, the font scale, then the world labels' SpawnSimple)
// against 50 bare WorldLabelSpawner.SpawnSimple calls with the same text,
// colour, rise and scale, in the player as it runs the score-label-benchmark
// test scene (see DemoPlayerSession.h). The scores are plain gains (49
// points, no rage), whose label is the number alone: both sides make the
// same 50 labels. Timed in alternating rounds of one run, the labels
// destroyed in a frame between the timed batches: "ours_ns",
// "reference_ns" (a batch of 50) and their "ratio", the same in
// milliseconds, and the managed bytes of each batch ("gc_bytes_per_batch",
// "reference_gc_bytes_per_batch"). The scene's host in the probe image runs
// the batches.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Misc/DemoPlayerSession.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const int kScores = 50;
const int kFramesToLoad = 300;
const int kRounds = 31;

// A static call of the scene's host; null when it is missing or throws.
MonoObject* CallHost(const char* name, void** arguments, int count)
{
    MonoImage* image = mono_image_loaded("GameProbes");
    MonoClass* host = image != nullptr ? mono_class_from_name(image, "", "ScoreLabelBenchmarkHost") : nullptr;
    MonoMethod* method = host != nullptr ? mono_class_get_method_from_name(host, name, count) : nullptr;
    if (method == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        LogScriptingException(thrown, 0, "");
        return nullptr;
    }
    return result;
}

template <class T>
bool Unboxed(MonoObject* boxed, T& value)
{
    if (boxed == nullptr)
        return false;
    value = *static_cast<T*>(mono_object_unbox(boxed));
    return true;
}

// A batch of the host's loop of that name: the bytes it allocated, -1 when it failed.
long long Batch(const char* name)
{
    int count = kScores;
    void* arguments[1] = {&count};
    long long bytes = -1;
    Unboxed(CallHost(name, arguments, 1), bytes);
    return bytes;
}

// The labels a batch made, destroyed by the frame after; how many there were.
int Clear()
{
    int made = -1;
    Unboxed(CallHost("Clear", nullptr, 0), made);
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
    if (!session.Start(state, OVANA_SCORE_LABEL_BENCHMARK_DATA_FOLDER))
        return;
    bool ready = false;
    for (int frame = 0; frame < kFramesToLoad && !ready; ++frame)
    {
        DemoPlayerSession::Frame();
        Unboxed(CallHost("Ready", nullptr, 0), ready);
    }
    if (!ready)
    {
        state.SkipWithError("the score-label benchmark's host did not wake");
        return;
    }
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
    const double oursNs = benchmark_support::Median(ours);
    const double referenceNs = benchmark_support::Median(reference);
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
