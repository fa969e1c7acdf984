// The game's coroutine runner: 10^4 one-frame routines started through
// CoroutineRunner.Run and run to their end in the next frame, against the
// same routines started by StartCoroutine on a behaviour of their own, in
// the same run (the runner adds its instance check to every start).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const int kRoutines = 10000;
MonoManager& Runtime()
{
    static MonoManager* manager = [] {
        // The runner is added by class at run time, through its script asset.
        MonoManager* mono = &GameBenchmarkRuntime({true, {"CoroutineRunner", "CoroutineBenchmarkHost"}});
        StartGameBenchmarkFrames();
        return mono;
    }();
    return *manager;
}

MonoBehaviour* MakeHost()
{
    Runtime();
    MonoBehaviour* behaviour = MakeGameBenchmarkHost("CoroutineBenchmarkHost");
    RunGameBenchmarkStartup();
    return behaviour;
}

// Calls the host's method with the count; false when it throws.
bool Call(MonoBehaviour& host, MonoMethod* method)
{
    int count = kRoutines;
    void* arguments[1] = {&count};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(method, host.GetInstance(), arguments, &thrown);
    return thrown == nullptr;
}


void BM_CoroutineRunnerRunAgainstStartCoroutine(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    MonoClass* klass = Runtime().FindClass("", "CoroutineBenchmarkHost");
    MonoMethod* throughRunner = mono_class_get_method_from_name(klass, "StartThroughRunner", 1);
    MonoMethod* onSelf = mono_class_get_method_from_name(klass, "StartOnSelf", 1);
    if (host == nullptr || throughRunner == nullptr || onSelf == nullptr || !Call(*host, throughRunner))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    RunGameBenchmarkFrame();
    RunGameBenchmarkFrame();
    benchmark_support::CompareWithReference(
        state,
        [&] {
            Call(*host, throughRunner);
            RunGameBenchmarkFrame();
        },
        [&] {
            Call(*host, onSelf);
            RunGameBenchmarkFrame();
        },
        kRoutines, 9);
}
BENCHMARK(BM_CoroutineRunnerRunAgainstStartCoroutine)->Unit(benchmark::kMillisecond);
} // namespace
