// 100 character model pickers starting in one frame (each draws a model,
// makes it under itself, links it and names both), against 100 bare
// Object.Instantiate calls of one model, in alternating rounds of the same
// run: the start-up pass of a frame that starts the pickers is timed against
// a loop of the instantiations; the pickers and copies are made and
// destroyed outside the timed parts. Reported: "ms", "reference_ms" (CPU
// time, medians of the rounds) and their "ratio".
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kPickers = 100;
const int kRounds = 31;

MonoBehaviour* MakeHost()
{
    GameBenchmarkRuntime({true, {"PickerBenchmarkHost", "CharacterModelPicker", "ModelLink"}});
    StartGameBenchmarkFrames();
    MonoBehaviour* host = MakeGameBenchmarkHost("PickerBenchmarkHost");
    RunGameBenchmarkStartup();
    return host;
}

bool Call(MonoBehaviour& host, const char* name, int* argument = nullptr, MonoObject** result = nullptr)
{
    return CallGameBenchmarkMethod(host, name, argument, result);
}

bool Answer(MonoBehaviour& host, const char* name)
{
    MonoObject* result = nullptr;
    return Call(host, name, nullptr, &result) && result != nullptr && *static_cast<bool*>(mono_object_unbox(result));
}

// The copies of the last round gone: destroyed, then a frame for the destruction.
void Clear(MonoBehaviour& host)
{
    Call(host, "DestroyMade");
    RunGameBenchmarkFrame();
}

void BM_CharacterModelPickersAgainstInstantiate(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    int count = kPickers;
    if (host == nullptr || host->GetInstance() == nullptr || !Answer(*host, "Make"))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    // A first batch shows the pickers start in the pass that is timed.
    Call(*host, "AddPickers", &count);
    RunGameBenchmarkStartup();
    if (!Answer(*host, "PickersDressed"))
    {
        state.SkipWithError("the pickers did not make their models in the start-up pass");
        return;
    }
    Clear(*host);
    std::vector<double> pickers, bare;
    for (auto _ : state)
    {
        pickers.clear();
        bare.clear();
        for (int round = 0; round < kRounds; ++round)
        {
            Call(*host, "AddPickers", &count);
            double start = benchmark_support::CpuNanoseconds();
            RunGameBenchmarkStartup();
            pickers.push_back(benchmark_support::CpuNanoseconds() - start);
            Clear(*host);
            start = benchmark_support::CpuNanoseconds();
            Call(*host, "InstantiateBare", &count);
            bare.push_back(benchmark_support::CpuNanoseconds() - start);
            Clear(*host);
        }
    }
    const double ms = benchmark_support::Median(pickers) * 1e-6;
    const double referenceMs = benchmark_support::Median(bare) * 1e-6;
    state.counters["ms"] = ms;
    state.counters["reference_ms"] = referenceMs;
    state.counters["ratio"] = ms / referenceMs;
}
BENCHMARK(BM_CharacterModelPickersAgainstInstantiate)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
