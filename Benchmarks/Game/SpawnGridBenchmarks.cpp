// The spawn grid's cell lookup: 10^6 SpawnPointGrid.GetCell calls over a
// 7 x 20 grid against as many bare indexes into its cell list, in the same
// run (GetCell adds the float index, its rounding and the bound test), and
// the bytes each loop allocates (none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
const int kLookups = 1000000;

MonoManager& Runtime()
{
    // The grid is added by class at run time, through its script asset.
    return GameBenchmarkRuntime({true, {"SpawnPointGrid", "GridBenchmarkHost"}});
}

MonoBehaviour* MakeHost()
{
    Runtime();
    return MakeGameBenchmarkHost("GridBenchmarkHost");
}

bool Call(MonoBehaviour& host, const char* name, int* argument, MonoObject** result = nullptr)
{
    return CallGameBenchmarkMethod(host, name, argument, result);
}

int64_t LastAllocated(MonoBehaviour& host)
{
    return GameBenchmarkLastAllocated(host);
}

void BM_GetCellAgainstListIndex(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    int count = kLookups;
    MonoObject* found = nullptr;
    if (host == nullptr || host->GetInstance() == nullptr || !Call(*host, "MakeGrid", nullptr) ||
        !Call(*host, "ThroughGetCell", &count, &found) || found == nullptr ||
        *static_cast<int*>(mono_object_unbox(found)) != kLookups || !Call(*host, "ThroughListIndex", &count))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a lookup missed");
        return;
    }
    Call(*host, "ThroughGetCell", &count);
    const int64_t getCellBytes = LastAllocated(*host);
    Call(*host, "ThroughListIndex", &count);
    const int64_t indexBytes = LastAllocated(*host);
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "ThroughGetCell", &count); }, [&] { Call(*host, "ThroughListIndex", &count); },
        kLookups, 9);
    state.counters["getcell_bytes"] = double(getCellBytes);
    state.counters["index_bytes"] = double(indexBytes);
}
BENCHMARK(BM_GetCellAgainstListIndex)->Unit(benchmark::kMillisecond);
} // namespace
