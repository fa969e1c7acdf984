// The update lists and the delayed-call passes at scene scale: 10^4
// behaviours in a list, 10^4 pending delayed calls.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// Measures the behaviour update list and the delayed-call manager with 10^4 entries each. Every
// benchmark first calls StartEngineOnce, which registers the classes and installs the time and
// delayed-call managers for the rest of the process. It then makes behaviours that serve either as
// list entries or as the owners of delayed calls. The managers outlive each benchmark, so each one
// takes its calls and behaviours out again before it returns.
const int kCount = 10000;
// Shared by Update and CountCall, so that every callback has a visible effect.
int gCalls = 0;

class CountingBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(CountingBehaviour, kFirstTestClassID + 1, Behaviour)
public:
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    ~CountingBehaviour() override {}

    void Update() override { ++gCalls; }
    // The order is read at the moment of adding, so changing executionOrder on a behaviour already
    // in the list doesn't move it.
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, executionOrder); }
    // The node unlinks itself, so removal needs neither the manager nor the order it was added
    // under.
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

    int executionOrder = 0;

private:
    // Embedded in the behaviour and pointing back to it, so joining a list needs no separate node,
    // but the behaviour must leave the list before its memory goes.
    BehaviourListNode m_Node;
};
}

IMPLEMENT_OBJECT_CLASS(CountingBehaviour, kConcreteClass)

namespace
{
// The object model and the two managers, once per process.
void StartEngineOnce()
{
    // The library can call a benchmark function several times while it settles on an iteration
    // count, and each benchmark here calls this too, so registration has to be guarded.
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable()
        .Add(kInputEntries, kInputEntryCount)
        .Add(kGameCodeEntries, kGameCodeEntryCount)
        .Add(&RegisterClass_CountingBehaviour)
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
    // The managers are themselves created by class ID, so this must follow the registration and
    // class initialisation above.
    SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                             TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    SetManagerPtrInContext(kDelayedCallManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                    DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
}

// Spreads the behaviours evenly over the execution orders 0 to orders - 1: 10000 over 100 orders
// puts 100 in each, and behaviour 250 gets order 50. orders must not be 0, as it is a divisor.
std::vector<CountingBehaviour*> MakeBehaviours(int count, int orders)
{
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
    {
        CountingBehaviour* behaviour = static_cast<CountingBehaviour*>(
            CreateObjectFromClassID(CountingBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // Set before the behaviour is enabled, because AddToManager passes on whatever order it
        // finds then.
        behaviour->executionOrder = i % orders;
        behaviour->UpdateEnabledState(true);
        behaviours.push_back(behaviour);
    }
    return behaviours;
}

void DestroyAll(std::vector<CountingBehaviour*>& behaviours)
{
    for (CountingBehaviour* behaviour : behaviours)
        DestroyEngineObject(behaviour);
    // The pointers dangle after the loop, so the caller's vector is emptied as well.
    behaviours.clear();
}

// ---- Update lists -------------------------------------------------------------------------
void BM_UpdateList(benchmark::State& state)
{
    StartEngineOnce();
    // The benchmark argument is the number of distinct execution orders, not the number of
    // behaviours, which stays at kCount.
    std::vector<CountingBehaviour*> behaviours = MakeBehaviours(kCount, static_cast<int>(state.range(0)));
    for (auto _ : state)
        GetBehaviourManager().Update();
    benchmark::DoNotOptimize(gCalls);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
    DestroyAll(behaviours);
}
// One execution order; 100 orders.
BENCHMARK(BM_UpdateList)->Arg(1)->Arg(100);

void BM_UpdateListDisableAndEnableEach(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<CountingBehaviour*> behaviours = MakeBehaviours(kCount, 1);
    for (auto _ : state)
    {
        for (CountingBehaviour* behaviour : behaviours)
        {
            // Takes the behaviour out of the update list and puts it back; the pair counts as one
            // item. The loop walks the separate vector, so changing the list doesn't disturb it.
            behaviour->SetEnabled(false);
            behaviour->SetEnabled(true);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
    DestroyAll(behaviours);
}
BENCHMARK(BM_UpdateListDisableAndEnableEach);

// ---- Delayed calls -------------------------------------------------------------------------
void CountCall(Object*, void*)
{
    ++gCalls;
}

// Spaces the calls 0.001 apart so their times differ: a first delay of 1000 gives delays from 1000
// to about 1009.999.
void ScheduleCalls(Object* object, float firstDelay, float repeatRate)
{
    for (int i = 0; i < kCount; ++i)
        CallDelayed(&CountCall, object, firstDelay + 0.001f * static_cast<float>(i), nullptr, repeatRate, nullptr,
                    kRunDynamicFrameRate);
}

// 10^4 calls not yet due: a pass stops at the first.
void BM_DelayedCallPassNothingDue(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<CountingBehaviour*> owner = MakeBehaviours(1, 1);
    // Nothing in the loop advances the time, so calls 1000 seconds away stay pending however many
    // passes run.
    ScheduleCalls(owner[0], 1000.0f, 0.0f);
    for (auto _ : state)
        GetDelayedCallManager().Update(kRunDynamicFrameRate);
    // Pending calls name the owner as their target, so they are dropped before it is destroyed;
    // the manager would otherwise carry them into the next benchmark.
    GetDelayedCallManager().ClearAll();
    DestroyAll(owner);
}
BENCHMARK(BM_DelayedCallPassNothingDue);

// 10^4 repeating calls, all due in every pass (each is run and re-inserted).
void BM_DelayedCallPassAllDue(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<CountingBehaviour*> owner = MakeBehaviours(1, 1);
    // The delays run from -1000 to about -990, so every call starts overdue, and the negative
    // repeat rate puts its next time in the past again.
    ScheduleCalls(owner[0], -1000.0f, -1.0f);
    for (auto _ : state)
        GetDelayedCallManager().Update(kRunDynamicFrameRate);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
    GetDelayedCallManager().ClearAll();
    DestroyAll(owner);
}
BENCHMARK(BM_DelayedCallPassAllDue);

// Scheduling and cancelling one object's call among 10^4 pending ones.
void BM_DelayedCallScheduleAndCancelAmongPending(benchmark::State& state)
{
    StartEngineOnce();
    // The first object owns the 10^4 pending calls and the second owns the one under test, so
    // cancelling by object leaves the pending ones alone.
    std::vector<CountingBehaviour*> objects = MakeBehaviours(2, 1);
    ScheduleCalls(objects[0], 1000.0f, 0.0f);
    for (auto _ : state)
    {
        // Each iteration cancels what it scheduled, so the pending count is the same at the start
        // of every iteration. A delay of 5 comes ahead of all the others, which start at 1000.
        CallDelayed(&CountCall, objects[1], 5.0f, nullptr, 0.0f, nullptr, kRunDynamicFrameRate);
        GetDelayedCallManager().CancelAllCallDelayed(objects[1]);
    }
    GetDelayedCallManager().ClearAll();
    DestroyAll(objects);
}
BENCHMARK(BM_DelayedCallScheduleAndCancelAmongPending);
}
