// A key press through the text editor's command table, one that matches a
// command and one that does not, each against one table lookup of a boxed
// int in the same run; times are per key press.
#include <benchmark/benchmark.h>

#include <functional>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "ScriptBenchmarkRuntime.h"

namespace
{
const int kCallsPerLoop = 10000;

std::function<void()> Loop(const char* name)
{
    MonoMethod* method = mono_class_get_method_from_name(GetBenchmarkClass("TextEditorLoops"), name, 1);
    return [method] {
        int count = kCallsPerLoop;
        void* arguments[] = {&count};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
    };
}

void BM_KeyCommandHitAgainstABoxedLookup(benchmark::State& state)
{
    CreateGUIManager();
    benchmark_support::CompareWithReference(state, Loop("KeyHits"), Loop("BoxedLookups"), kCallsPerLoop);
    DestroyGUIManager();
}
BENCHMARK(BM_KeyCommandHitAgainstABoxedLookup)->Unit(benchmark::kNanosecond);

void BM_KeyCommandMissAgainstABoxedLookup(benchmark::State& state)
{
    CreateGUIManager();
    benchmark_support::CompareWithReference(state, Loop("KeyMisses"), Loop("BoxedLookups"), kCallsPerLoop);
    DestroyGUIManager();
}
BENCHMARK(BM_KeyCommandMissAgainstABoxedLookup)->Unit(benchmark::kNanosecond);
}
