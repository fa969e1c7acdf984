// AnimationState.normalizedTime read from script code against a managed
// static field read as often, in the same run: the cost of the internal
// call with its state lookup over the plain read it stands for.
#include <functional>

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"

namespace
{
const int kReadsPerLoop = 1000000;

MonoClass* Loops()
{
    static MonoClass* klass = [] {
        BenchmarkManagedRuntimeOptions options;
        options.classes = ClassEntries(kMonoEntries, kMonoEntryCount);
        options.classes.push_back(&RegisterClass_Transform);
        for (int i = 0; i < kAnimationEntryCount; ++i)
            options.classes.push_back(kAnimationEntries[i]);
        options.callClassInitializers = true;
        options.buildMessageHandlers = true;
        options.directCalls = false;
        MonoClass* loops = StartBenchmarkManagedRuntime(options)->FindClass("OvanaTests", "AnimationLoops");
        int unused = 0;
        void* arguments[] = {&unused};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(loops, "Prepare", 1), nullptr, arguments, &thrown);
        return loops;
    }();
    return klass;
}

std::function<void()> Loop(const char* name)
{
    MonoMethod* method = mono_class_get_method_from_name(Loops(), name, 1);
    return [method] {
        int count = kReadsPerLoop;
        void* arguments[] = {&count};
        MonoObject* thrown = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, arguments, &thrown));
    };
}

void BM_ScriptNormalizedTimeAgainstManagedField(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, Loop("NormalizedTimeReads"), Loop("FieldReads"), kReadsPerLoop);
    // A read of a state the script never got, or of the wrong one, is no benchmark.
    MonoObject* thrown = nullptr;
    int count = 4;
    void* arguments[] = {&count};
    MonoObject* sum =
        mono_runtime_invoke(mono_class_get_method_from_name(Loops(), "NormalizedTimeReads", 1), nullptr, arguments, &thrown);
    state.counters["four_reads"] = thrown == nullptr && sum != nullptr ? *static_cast<float*>(mono_object_unbox(sum)) : -1.0;
}
BENCHMARK(BM_ScriptNormalizedTimeAgainstManagedField)->Unit(benchmark::kMillisecond);
} // namespace
