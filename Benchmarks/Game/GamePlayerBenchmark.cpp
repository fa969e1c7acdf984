/*
 * Runs benchmarks inside a live player session by calling static methods of a managed host class
 * through Mono. A level is started first, and frames run until its host reports ready. Only then
 * can two of the host's batch methods be timed against each other. Each batch answers its
 * allocated bytes, and a negative answer marks the whole comparison as failed.
 */
#include "Benchmarks/Game/GamePlayerBenchmark.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "Benchmarks/Support/ReferenceComparison.h"

#include "Runtime/Scripting/ScriptingExceptions.h"

MonoObject* CallGamePlayerHost(const char* hostClass, const char* name, void** arguments, int count)
{
    MonoImage* image = mono_image_loaded("GameProbes");
    MonoClass* host = image != nullptr ? mono_class_from_name(image, "", hostClass) : nullptr;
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

bool StartGamePlayerLevel(DemoPlayerSession& session, benchmark::State& state, const char* dataFolder,
                          const char* hostClass, int mostFrames)
{
    if (!session.Start(state, dataFolder))
        return false;
    for (int frame = 0; frame < mostFrames; ++frame)
    {
        DemoPlayerSession::Frame();
        // A null answer, from a failed lookup or an exception, counts as not ready, so polling
        // goes on with the next frame.
        if (GamePlayerHostAnswer<bool>(CallGamePlayerHost(hostClass, "Ready"), false))
            return true;
    }
    state.SkipWithError("the scene's benchmark host did not wake");
    return false;
}

namespace
{
long long Batch(const GamePlayerBatches& batches, const char* name)
{
    // Mono takes a value argument by its address, so the count is copied into a writable local
    // that outlives the call.
    int count = batches.count;
    void* arguments[1] = {&count};
    return GamePlayerHostAnswer<long long>(CallGamePlayerHost(batches.hostClass, name, arguments, 1), -1);
}
} // namespace

void CompareGamePlayerBatches(benchmark::State& state, const char* dataFolder, const GamePlayerBatches& batches,
                              const char* (*check)())
{
    DemoPlayerSession session;
    if (!StartGamePlayerLevel(session, state, dataFolder, batches.hostClass))
        return;
    long long bytes = 0;
    long long referenceBytes = 0;
    bool failed = false;
    auto ours = [&] {
        bytes = Batch(batches, batches.ours);
        // The failure sticks across batches, including the untimed first ones, while bytes keeps
        // only the latest batch's answer.
        failed = failed || bytes < 0;
    };
    auto reference = [&] {
        referenceBytes = Batch(batches, batches.reference);
        failed = failed || referenceBytes < 0;
    };
    ours();
    reference();
    benchmark_support::CompareWithReference(state, ours, reference, batches.unitsPerBatch);
    const char* checkError = check != nullptr ? check() : nullptr;
    if (failed || checkError != nullptr)
    {
        state.SkipWithError(failed ? "a batch failed (its exception is logged)" : checkError);
        return;
    }
    const std::string unit = batches.unit;
    // The comparison must have set ours_ns by now; dividing by 1e6 turns 2,500,000 ns into 2.5 ms.
    state.counters["ms_per_" + unit] = state.counters["ours_ns"] / 1e6;
    state.counters["reference_ms_per_" + unit] = state.counters["reference_ns"] / 1e6;
    state.counters["gc_bytes_per_" + unit] = double(bytes) / batches.unitsPerBatch;
    state.counters["reference_gc_bytes_per_" + unit] = double(referenceBytes) / batches.unitsPerBatch;
    DemoPlayerSession::Frame();
}

double GamePlayerWallSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double GamePlayerMedian(std::vector<double> values)
{
    // Sorting works on the by-value copy, so the caller's order stays.
    std::sort(values.begin(), values.end());
    // Needs at least one value; an even count gives the upper middle one, so four values give
    // index 2.
    return values[values.size() / 2];
}
