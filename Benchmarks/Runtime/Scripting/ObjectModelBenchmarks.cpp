// The object model as scripts reach it, against the floor of each path in the
// same run: the engine's `go == null` on live wrappers against a plain
// reference test of the same wrappers (per test), and FindObjectsOfType over
// 10^4 active game objects against the object registry's ID search alone
// (per object).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// The managed runtime is started once, on first use, and both benchmarks share it for the rest of
// the process. Each one makes its own batch of active game objects, times a managed or engine path
// against a cheaper one over that batch, and destroys the batch at the end. The timed paths also
// check their own results and mark the run as failed on a wrong count, so a path that skips work
// can't pass as a fast one. Wrappers are created before the timing starts, which keeps their
// creation out of the measured cost.
MonoManager& Runtime()
{
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        // The three class tables are joined into one list, so the runtime starts with the game
        // code, misc and Mono classes together.
        for (const auto& table : {ClassEntries(kGameCodeEntries, kGameCodeEntryCount),
                                  ClassEntries(kMiscEntries, kMiscEntryCount), ClassEntries(kMonoEntries, kMonoEntryCount)})
            options.classes.insert(options.classes.end(), table.begin(), table.end());
        options.callClassInitializers = true;
        options.installScriptingHost = true;
        return StartBenchmarkManagedRuntime(options);
    }();
    return *manager;
}

// Creates registered game objects and activates each one. The caller owns them and hands the
// vector to DestroyGameObjects when done.
std::vector<GameObject*> MakeActiveGameObjects(int count)
{
    std::vector<GameObject*> made;
    made.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        gameObject->Activate();
        made.push_back(gameObject);
    }
    return made;
}

// Clears the vector after destroying the objects, so no dangling pointers are left in it.
void DestroyGameObjects(std::vector<GameObject*>& made)
{
    for (GameObject* gameObject : made)
        DestroyEngineObject(gameObject);
    made.clear();
}

// ---- go == null ----------------------------------------------------------------------------------
void BM_EngineNullTestAgainstReferenceTest(benchmark::State& state)
{
    const int kWrappers = 16; // a power of two: the loops index with a mask
    const int kTestsPerCall = 10000;
    MonoClass* loops = Runtime().FindClass("OvanaTests", "ComparisonLoops");
    // The 2 is the parameter count: the wrapper array and the number of tests. Both loops have the
    // same signature, so one argument block serves both.
    MonoMethod* engine = mono_class_get_method_from_name(loops, "EngineNullTests", 2);
    MonoMethod* reference = mono_class_get_method_from_name(loops, "ReferenceNullTests", 2);
    std::vector<GameObject*> made = MakeActiveGameObjects(kWrappers);
    MonoArray* wrappers = mono_array_new(mono_domain_get(), Runtime().GetEngineClass("GameObject"), kWrappers);
    // A pinned handle keeps the array alive and at a fixed address while native code holds its raw
    // pointer in the arguments below. Through its elements, the array keeps the wrappers reachable
    // too.
    const uint32_t pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(wrappers), 1);
    for (int i = 0; i < kWrappers; ++i)
        mono_array_setref(wrappers, i, GetManagedWrapper(made[i]));
    int count = kTestsPerCall;
    // mono_runtime_invoke takes a reference argument as the object pointer itself and a value type
    // as the address of its value, hence wrappers but &count.
    void* arguments[2] = {wrappers, &count};
    // The managed loop returns a boxed int, which must equal kTestsPerCall because all 16 wrappers
    // are live. The exception is checked first, so the result is not unboxed after a throw.
    auto run = [&](MonoMethod* method) {
        MonoObject* thrown = nullptr;
        MonoObject* live = mono_runtime_invoke(method, nullptr, arguments, &thrown);
        if (thrown != nullptr || *static_cast<int*>(mono_object_unbox(live)) != kTestsPerCall)
            state.SkipWithError("a live wrapper tested as null");
    };
    // One invocation covers 10,000 tests, so the cost of entering managed code is spread thinly
    // over the per-test figure.
    benchmark_support::CompareWithReference(
        state, [&] { run(engine); }, [&] { run(reference); }, kTestsPerCall);
    mono_gchandle_free(pin);
    DestroyGameObjects(made);
}
BENCHMARK(BM_EngineNullTestAgainstReferenceTest);

// ---- FindObjectsOfType -----------------------------------------------------------------------------
void BM_FindObjectsOfTypeAgainstIDSearch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    MonoClass* gameObjectClass = Runtime().GetEngineClass("GameObject");
    // The search takes a reflection type object, the managed form of a type, so the class goes
    // through its MonoType first.
    MonoReflectionType* type = mono_type_get_object(mono_domain_get(), mono_class_get_type(gameObjectClass));
    std::vector<GameObject*> made = MakeActiveGameObjects(count);
    // The wrappers are made by the first search and cached from then on.
    FindAllObjectsOfType(type, kFindSceneObjects);
    // Declared outside the lambda so that later passes reuse the capacity grown by the first, and
    // the reference is not charged for a new allocation each time.
    std::vector<int32_t> ids;
    auto ours = [&] {
        MonoArray* found = FindAllObjectsOfType(type, kFindSceneObjects);
        // At least count, not exactly count: game objects from elsewhere may be found as well.
        if (found == nullptr || static_cast<int>(mono_array_length(found)) < count)
            state.SkipWithError("FindObjectsOfType missed game objects");
    };
    auto reference = [&] {
        ids.clear();
        Object::FindAllDerivedObjects(kGameObjectClassID, &ids, false);
        benchmark::DoNotOptimize(ids.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, count);
    DestroyGameObjects(made);
}
BENCHMARK(BM_FindObjectsOfTypeAgainstIDSearch)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
