// Fifty shells in flight with their ray-casts, frame by frame (gravity, the
// step, the ray along it on the shells' layers, the move; they meet
// nothing), against the same fifty bare Physics.Raycast calls a frame, in
// the same run, in the player as it runs the artillery-benchmark test scene
// (see DemoPlayerSession.h): "ours_ns" and "reference_ns" a frame (their
// "ratio"), the same in milliseconds, and the managed bytes a frame of each
// allocated ("gc_bytes_per_frame", "reference_gc_bytes_per_frame";
// expected 0). The scene's host in the probe image flies the shells.
#include <benchmark/benchmark.h>

#include "Benchmarks/Runtime/Misc/DemoPlayerSession.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const int kFramesPerBatch = 10;
const int kFramesToLoad = 300;

// A static call of the scene's host; null when it is missing or throws.
MonoObject* CallHost(const char* name, void** arguments, int count)
{
    MonoImage* image = mono_image_loaded("GameProbes");
    MonoClass* host = image != nullptr ? mono_class_from_name(image, "", "ArtilleryBenchmarkHost") : nullptr;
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
    int frames = kFramesPerBatch;
    void* arguments[1] = {&frames};
    long long bytes = -1;
    Unboxed(CallHost(name, arguments, 1), bytes);
    return bytes;
}

void BM_FiftyShellsInFlightAgainstBareRaycasts(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!session.Start(state, OVANA_ARTILLERY_BENCHMARK_DATA_FOLDER))
        return;
    bool ready = false;
    for (int frame = 0; frame < kFramesToLoad && !ready; ++frame)
    {
        DemoPlayerSession::Frame();
        Unboxed(CallHost("Ready", nullptr, 0), ready);
    }
    if (!ready)
    {
        state.SkipWithError("the artillery benchmark's host did not wake");
        return;
    }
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
    int struck = -1;
    Unboxed(CallHost("Struck", nullptr, 0), struck);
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
