// Per component: the Update dispatch of 10^3 and 10^4 script components
// through the behaviour list, against mono_runtime_invoke and the runtime's
// unmanaged thunk on the same instances in the same run; and the resume of
// 10^4 coroutines that yield null, per coroutine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Benchmarks/Support/BenchmarkFrameManagers.h"
#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Runtime/Mono/ScriptComponentBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
// The benchmarks drive real managed components through the engine's managers and compare or count
// the cost per component or coroutine. MakeBehaviours creates active components of a named test
// class and runs their first frame, the benchmark measures, and DestroyBehaviours empties the
// scene again. That cleanup matters because the behaviour manager is shared by the whole process:
// its Update runs whatever is in the list, not just the current benchmark's objects. The managed
// runtime starts on first use and stays up for all of them.
MonoManager& Runtime()
{
    return ScriptComponentBenchmarkRuntime();
}

std::vector<MonoBehaviour*> MakeBehaviours(const char* className, int count)
{
    MonoClass* klass = Runtime().FindClass("OvanaTests", className);
    // The script object for a class is looked up first and created only when there is none, so
    // repeated runs share one instead of adding another each time.
    MonoScript* script = Runtime().GetScriptForClass(klass);
    if (script == nullptr)
        script = CreateMonoScriptForClass(klass);
    std::vector<MonoBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
        behaviour->Reset();
        // The script is assigned before the component is attached and activated, so activation
        // already knows which managed class it is dealing with.
        behaviour->SetScript(PPtr<MonoScript>(script));
        gameObject->AddComponentInternal(behaviour);
        gameObject->Activate();
        behaviours.push_back(behaviour);
    }
    // The first run moves them into the active lists and runs the delayed starts.
    GetDelayedCallManager().Update(kRunStartupFrame);
    GetBehaviourManager().Update();
    return behaviours;
}

// The game object is fetched through the behaviour, so that has to happen before the behaviour is
// destroyed. Deactivating first takes the component out of use while both objects still exist. The
// vector is cleared so that the caller is not left with dangling pointers.
void DestroyBehaviours(std::vector<MonoBehaviour*>& behaviours)
{
    for (MonoBehaviour* behaviour : behaviours)
    {
        GameObject* gameObject = behaviour->GetGameObjectPtr();
        gameObject->Deactivate(Component::kNormalDeactivate);
        DestroyEngineObject(behaviour);
        DestroyEngineObject(gameObject);
    }
    behaviours.clear();
}

// ---- Update dispatch ----------------------------------------------------------------------------
void UpdateAgainst(benchmark::State& state, bool thunk)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<MonoBehaviour*> behaviours = MakeBehaviours("Counter", count);
    MonoMethod* update = mono_class_get_method_from_name(Runtime().FindClass("OvanaTests", "Counter"), "Update", 0);
    using Thunk = void (*)(MonoObject*, MonoException**);
    // The thunk of an instance method without parameters takes the object and then a place for the
    // exception. The cast must match that signature exactly, as the compiler cannot check it.
    Thunk entry = reinterpret_cast<Thunk>(mono_method_get_unmanaged_thunk(update));
    // Instances are gathered before timing, so the reference loop pays for the calls and not for
    // finding each component's managed object.
    std::vector<MonoObject*> instances;
    for (MonoBehaviour* behaviour : behaviours)
        instances.push_back(behaviour->GetInstance());
    // This runs the manager's entire list, while the reference visits only the gathered instances.
    // The two are comparable only as long as no other behaviours are active.
    auto ours = [] { GetBehaviourManager().Update(); };
    auto reference = [&] {
        for (MonoObject* instance : instances)
        {
            // Cleared for each call, since the runtime writes to it. Giving mono_runtime_invoke a
            // place for the exception makes it catch a managed throw instead of letting it unwind
            // through this loop.
            MonoException* thrown = nullptr;
            if (thunk)
                entry(instance, &thrown);
            else
                mono_runtime_invoke(update, instance, nullptr, reinterpret_cast<MonoObject**>(&thrown));
        }
    };
    // The count lets the comparison be reported per component, as one call of either lambda
    // handles all of them.
    benchmark_support::CompareWithReference(state, ours, reference, count);
    DestroyBehaviours(behaviours);
}

void BM_UpdateDispatchAgainstRuntimeInvoke(benchmark::State& state)
{
    UpdateAgainst(state, false);
}
BENCHMARK(BM_UpdateDispatchAgainstRuntimeInvoke)->Arg(1000)->Arg(10000);

void BM_UpdateDispatchAgainstUnmanagedThunk(benchmark::State& state)
{
    UpdateAgainst(state, true);
}
BENCHMARK(BM_UpdateDispatchAgainstUnmanagedThunk)->Arg(1000)->Arg(10000);

// ---- Coroutine resumes ------------------------------------------------------------------------------
void BM_CoroutinesYieldingNullPerResume(benchmark::State& state)
{
    const int count = 10000;
    // A single component hosts all 10000 coroutines, so the frame cost comes from the resumes and
    // not from many components.
    std::vector<MonoBehaviour*> host = MakeBehaviours("CoroutineHost", 1);
    MonoMethod* forever =
        mono_class_get_method_from_name(Runtime().FindClass("OvanaTests", "QuietEnumerators"), "Forever", 0);
    for (int i = 0; i < count; ++i)
    {
        MonoObject* thrown = nullptr;
        // The method is static, hence the null instance. It is invoked anew for each coroutine,
        // and the enumerator it returns is handed straight to StartCoroutine.
        StartCoroutine(*host[0], mono_runtime_invoke(forever, nullptr, nullptr, &thrown), nullptr);
    }
    // The order is that of a frame: the manual clock moves by 0.02 s, the time manager picks it
    // up, and then the delayed calls that resume the coroutines run against the new time.
    auto frame = [] {
        gManualClockNow += 0.02;
        GetTimeManager().Update();
        GetDelayedCallManager().Update(kRunDynamicFrameRate);
    };
    // Warm: the delayed-call records and the runtime's code are made once.
    for (int i = 0; i < 10; ++i)
        frame();
    // Read after the warm-up frames, so allocations made once at the start do not count and the
    // figure shows the steady state.
    const uint64_t heapCallsBefore = GetMemoryManager().GetHeapAllocationCallCount();
    for (auto _ : state)
        frame();
    // The difference is averaged over the frames: 500 heap calls in 100 iterations would show as
    // 5.
    state.counters["heap_calls_per_frame"] =
        static_cast<double>(GetMemoryManager().GetHeapAllocationCallCount() - heapCallsBefore) /
        static_cast<double>(state.iterations());
    // The rate is resumes per second, and the inversion turns it into seconds per resume. With 100
    // iterations in 0.2 s there are 1,000,000 resumes, 5,000,000 a second, so 2e-7 s each, which
    // the console prints as 200n.
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
    // The coroutines are stopped while their host still exists; destroying it comes after, so no
    // pending resume is left for a later benchmark's frames.
    StopAllCoroutines(*host[0]);
    DestroyBehaviours(host);
}
BENCHMARK(BM_CoroutinesYieldingNullPerResume)->Unit(benchmark::kMillisecond);
}

// The static initializer runs once, on the first call, and later calls return the same manager.
// All benchmarks in the process therefore share one runtime and its loaded classes.
MonoManager& ScriptComponentBenchmarkRuntime()
{
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        // The four class tables are joined into one list, because the runtime start takes all its
        // classes in a single options object. Both flags below must likewise be set before that
        // call.
        for (const auto& table : {ClassEntries(kInputEntries, kInputEntryCount),
                                  ClassEntries(kGameCodeEntries, kGameCodeEntryCount),
                                  ClassEntries(kMiscEntries, kMiscEntryCount), ClassEntries(kMonoEntries, kMonoEntryCount)})
            options.classes.insert(options.classes.end(), table.begin(), table.end());
        options.callClassInitializers = true;
        options.installScriptingHost = true;
        MonoManager* mono = StartBenchmarkManagedRuntime(options);
        // The frame managers come after the runtime start, which is given the class entries for
        // the input and game code modules they belong to.
        StartBenchmarkFrameManagers();
        return mono;
    }();
    return *manager;
}
