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

#include "Benchmarks/Runtime/Misc/DemoPlayerSession.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const int kBatch = 1000;
const int kFramesToLoad = 300;

// A static call of the scene's host; null when it is missing or throws.
MonoObject* CallHost(const char* name, void** arguments, int count)
{
    MonoImage* image = mono_image_loaded("GameProbes");
    MonoClass* host = image != nullptr ? mono_class_from_name(image, "", "HitBenchmarkHost") : nullptr;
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
    int count = kBatch;
    void* arguments[1] = {&count};
    long long bytes = -1;
    Unboxed(CallHost(name, arguments, 1), bytes);
    return bytes;
}

void BM_HitsAlongTheRoadAgainstBareCounts(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!session.Start(state, OVANA_HIT_BENCHMARK_DATA_FOLDER))
        return;
    bool ready = false;
    for (int frame = 0; frame < kFramesToLoad && !ready; ++frame)
    {
        DemoPlayerSession::Frame();
        Unboxed(CallHost("Ready", nullptr, 0), ready);
    }
    if (!ready)
    {
        state.SkipWithError("the hit benchmark's host did not wake");
        return;
    }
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
