// A script asset's SetClass over a class of thirty methods (20 script-method
// and 48 message entries checked) against the raw by-name lookups it stands
// for, each walking the class and its bases; and a class lookup cache hit
// against the runtime's mono_class_from_name.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
MonoManager& Manager()
{
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        options.classes = ClassEntries(kMonoEntries, kMonoEntryCount);
        options.callClassInitializers = true;
        options.buildMessageHandlers = true;
        return StartBenchmarkManagedRuntime(options);
    }();
    return *manager;
}

MonoClass* Busy()
{
    static MonoClass* busy = Manager().FindClass("OvanaTests", "Busy");
    return busy;
}

void SetClassOfBusy(benchmark::State& state)
{
    MonoClass* busy = Busy();
    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassID(kMonoScriptClassID, 0, kMemBaseObject, kCreateAndRegister));
    for (auto _ : state)
        benchmark::DoNotOptimize(script->SetClass(busy));
    state.counters["entries"] = static_cast<double>(script->GetMethodCache().size());
    DestroyEngineObject(script);
}
BENCHMARK(SetClassOfBusy);

// The lookups the cache replaces: every table name and every message name,
// each searched through the class and its bases.
void RawLookupsOfBusy(benchmark::State& state)
{
    std::vector<const char*> names(kScriptMethodNames, kScriptMethodNames + kScriptMethodCount);
    const MessageHandler& messages = GetMessageHandler();
    for (int k = 0; k < messages.GetMessageCount(); ++k)
        names.push_back(messages.MessageIDToMessageIdentifier(k).messageName);
    MonoClass* busy = Busy();
    for (auto _ : state)
    {
        for (const char* name : names)
        {
            MonoMethod* found = nullptr;
            for (MonoClass* klass = busy; klass != nullptr && found == nullptr; klass = mono_class_get_parent(klass))
                found = mono_class_get_method_from_name(klass, name, -1);
            benchmark::DoNotOptimize(found);
        }
    }
    state.counters["entries"] = static_cast<double>(names.size());
}
BENCHMARK(RawLookupsOfBusy);

void ClassLookupCacheHit(benchmark::State& state)
{
    ClassLookupCache& cache = Manager().GetClassCache();
    cache.GetClass("OvanaEngine", "MonoBehaviour");
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.GetClass("OvanaEngine", "MonoBehaviour"));
}
BENCHMARK(ClassLookupCacheHit);

void RuntimeClassFromName(benchmark::State& state)
{
    MonoImage* engine = Manager().GetEngineImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(mono_class_from_name(engine, "OvanaEngine", "MonoBehaviour"));
}
BENCHMARK(RuntimeClassFromName);
}

BENCHMARK_MAIN();
