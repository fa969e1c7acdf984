// 10^4 ray casts from script code (Physics.Raycast: the internal call, the
// direction's normalising and the hit's collider wrapper) against the same
// rays cast by PhysicsManager::Raycast, per ray. The manager's own casts
// against Bullet's ray tests are timed in the dynamics benchmarks.
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
const int kRays = 10000;

// The static is filled by a lambda that runs on the first call alone, so the runtime, its classes
// and both managers are set up once even when the benchmark function is entered several times.
// Later calls only return the stored pointer.
MonoManager& Runtime()
{
    static MonoManager* manager = [] {
        // Physics starts with the classes, over the real kit.
        SetPhysicsKit(&GetBulletPhysicsKit());
        BenchmarkManagedRuntimeOptions options;
        // The five tables are joined into one list, since the runtime takes its classes as a
        // single vector at start. A class must be in it by then, because the objects below are
        // created from class IDs and names.
        for (const auto& table :
             {ClassEntries(kGameCodeEntries, kGameCodeEntryCount), ClassEntries(kMiscEntries, kMiscEntryCount),
              ClassEntries(kMonoEntries, kMonoEntryCount), ClassEntries(kInputEntries, kInputEntryCount),
              ClassEntries(kDynamicsEntries, kDynamicsEntryCount)})
            options.classes.insert(options.classes.end(), table.begin(), table.end());
        options.classes.push_back(&RegisterClass_Transform);
        options.callClassInitializers = true;
        options.buildMessageHandlers = true;
        options.installScriptingHost = true;
        MonoManager* started = StartBenchmarkManagedRuntime(options);
        // Both managers are created only after the runtime has started with their classes, and
        // each is put in its context slot before anything asks for it. FinishLoad then runs on the
        // physics manager once it is in place and before the first collider or ray exists.
        SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                 TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
        SetManagerPtrInContext(kPhysicsManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                    PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
        GetPhysicsManager().FinishLoad(0);
        return started;
    }();
    return *manager;
}

// One call of either side casts all kRays rays, and the same count is passed to the comparison as
// the divisor, so the times come out per ray.
void BM_ScriptRaycastsAgainstManagerRaycasts(benchmark::State& state)
{
    MonoManager& runtime = Runtime();
    ObjectSweep sweep;
    std::string error;
    // The boxes of the dynamics benchmarks' ray casts: a grid of unit boxes at y -1.
    for (int i = 0; i < 20; ++i)
    {
        // Twenty boxes stand in 5 columns along x and 4 rows along z, 4 units apart. Box 7, for
        // example, lies at column 2, row 1: (8, -1, 4). The last one is at (16, -1, 12).
        GameObject& gameObject = CreateGameObject("Box", "Transform", nullptr);
        FindComponent<Transform>(gameObject)->SetPosition(Vector3f(float(i % 5) * 4.0f, -1.0f, float(i / 5) * 4.0f));
        AddComponentByName(gameObject, "BoxCollider", error);
    }
    MonoMethod* loop = mono_class_get_method_from_name(runtime.FindClass("OvanaTests", "PhysicsLoops"), "DownRays", 1);
    // Mono takes a value-type argument as a pointer to the value, so the array holds the address
    // of count. Both are locals of the benchmark and outlive the lambda that uses them.
    int count = kRays;
    void* arguments[] = {&count};
    int scriptHits = 0;
    auto ours = [&] {
        MonoObject* thrown = nullptr;
        MonoObject* found = mono_runtime_invoke(loop, nullptr, arguments, &thrown);
        // The loop's int comes back boxed. If the invoke yields no object the count becomes -1,
        // which the manager's count, never below zero, cannot equal, so the check at the end
        // reports it.
        scriptHits = found != nullptr ? *static_cast<int*>(mono_object_unbox(found)) : -1;
    };
    PhysicsManager& physics = GetPhysicsManager();
    const Vector3f down(0.0f, -1.0f, 0.0f);
    int managerHits = 0;
    auto reference = [&] {
        int found = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
        {
            // The origins form a 100 by 100 grid at y 0, x from -1 to 18.8 and z from -1 to 14.84.
            // Ray 505 starts at (0, 0, -0.2) and meets the box at the origin column; ray 250
            // starts at (9, 0, -0.68) and falls between columns. The mix keeps both hits and
            // misses in the timing.
            const Vector3f origin(float(i % 100) * 0.2f - 1.0f, 0.0f, float(i / 100) * 0.16f - 1.0f);
            found += physics.Raycast(Ray(origin, down), 10.0f, hit, ~0u) ? 1 : 0;
        }
        managerHits = found;
    };
    benchmark_support::CompareWithReference(state, ours, reference, kRays);
    // Both casts see the same boxes.
    state.counters["hits"] = double(scriptHits);
    // Equal counts alone are not enough: if neither side hit a box, the counts would agree at 0
    // while only misses had been timed.
    if (scriptHits != managerHits || scriptHits == 0)
        state.SkipWithError("the script's ray casts and the manager's found different hits");
}
BENCHMARK(BM_ScriptRaycastsAgainstManagerRaycasts)->Unit(benchmark::kMicrosecond);
} // namespace
