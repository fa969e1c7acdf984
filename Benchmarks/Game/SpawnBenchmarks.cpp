// A streamed spawn of 100 peasants in one call (StreamedSpawner.Spawn: a
// group of count 200 over four cells, each copy drawn a cell, parented to
// the grid, placed by its mover and told it spawned) against 100 bare
// Object.Instantiate calls of the same prefab, in alternating rounds of
// one run; the copies are destroyed between the timed calls. Reported per
// peasant ("ours_ns", "reference_ns", "ratio"), with the managed bytes each
// call allocated ("spawn_bytes", "instantiate_bytes").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kPeasants = 100;
const int kRounds = 15;

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {"SpawnBenchmarkHost", "SpawnPointGrid", "StreamedSpawner", "PeasantMover",
                                     "UnitDescriptor"}});
        StartGameBenchmarkFrames();
        // Destroy's delayed destruction, as the engine's start-up installs it.
        InstallDelayedObjectDestruction();
        MonoBehaviour* made = MakeGameBenchmarkHost("SpawnBenchmarkHost");
        RunGameBenchmarkStartup();
        return made != nullptr && CallGameBenchmarkMethod(*made, "MakeScene", nullptr) ? made : nullptr;
    }();
    return host;
}

// The copies the call made; -1 when it is missing or throws.
int Copies(MonoBehaviour& host, const char* name)
{
    MonoObject* result = nullptr;
    if (!CallGameBenchmarkMethod(host, name, nullptr, &result) || result == nullptr)
        return -1;
    return *static_cast<int*>(mono_object_unbox(result));
}

// The copies destroyed: their destruction runs in the delayed calls of a frame.
void Clear(MonoBehaviour& host)
{
    CallGameBenchmarkMethod(host, "Clear", nullptr);
    RunGameBenchmarkFrame();
}

// Nanoseconds of one call of the host's method, its copies cleared after.
double TimedCall(MonoBehaviour& host, const char* name)
{
    const double start = benchmark_support::CpuNanoseconds();
    Copies(host, name);
    const double nanoseconds = benchmark_support::CpuNanoseconds() - start;
    Clear(host);
    return nanoseconds;
}

void BM_StreamedSpawnOfHundredAgainstBareInstantiate(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    if (host == nullptr || Copies(*host, "Streamed") != kPeasants)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or the spawn made the wrong count");
        return;
    }
    const int64_t spawnBytes = GameBenchmarkLastAllocated(*host);
    Clear(*host);
    if (Copies(*host, "Bare") != kPeasants)
    {
        state.SkipWithError("the bare copies were not made");
        return;
    }
    const int64_t instantiateBytes = GameBenchmarkLastAllocated(*host);
    Clear(*host);
    for (auto _ : state)
    {
        Copies(*host, "Streamed");
        state.PauseTiming();
        Clear(*host);
        state.ResumeTiming();
    }
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < kRounds; ++round)
    {
        ours.push_back(TimedCall(*host, "Streamed"));
        reference.push_back(TimedCall(*host, "Bare"));
    }
    const double oursNs = benchmark_support::Median(ours) / kPeasants;
    const double referenceNs = benchmark_support::Median(reference) / kPeasants;
    state.counters["ours_ns"] = oursNs;
    state.counters["reference_ns"] = referenceNs;
    state.counters["ratio"] = oursNs / referenceNs;
    state.counters["spawn_bytes"] = double(spawnBytes);
    state.counters["instantiate_bytes"] = double(instantiateBytes);
}
BENCHMARK(BM_StreamedSpawnOfHundredAgainstBareInstantiate)->Unit(benchmark::kMillisecond);
} // namespace
