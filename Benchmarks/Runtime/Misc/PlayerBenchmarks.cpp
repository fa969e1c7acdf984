// The frame cost of PlayerLoop: with nothing in it, and with 10^4 behaviours
// in the Update, FixedUpdate and LateUpdate lists. The engine is started once
// with default global managers and a device that draws nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/FunctionClock.h"

// A behaviour in all three lists that does a little work per call.
class CountingBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(CountingBehaviour, kFirstTestClassID + 0, Behaviour)
public:
    // Each node is built pointing back at this behaviour but belongs to no list until AddToManager
    // links it.
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this)
    {
    }
    ~CountingBehaviour() override {}
    void Update() override { ++calls; }
    void FixedUpdate() override { ++calls; }
    void LateUpdate() override { ++calls; }
    // There is one node per list because RemoveFromList takes no list argument: a node stands for
    // a single membership. All three join with the same order value, 0.
    void AddToManager() override
    {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
        GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
    }
    // This must undo every link made in AddToManager. The nodes are members and die with the
    // behaviour, so one left linked would leave its manager's list pointing at freed memory.
    void RemoveFromManager() override
    {
        m_UpdateNode.RemoveFromList();
        m_FixedNode.RemoveFromList();
        m_LateNode.RemoveFromList();
    }

    // The three callbacks share this counter, so a frame with one fixed step adds 3.
    int calls = 0;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedNode;
    BehaviourListNode m_LateNode;
};
IMPLEMENT_OBJECT_CLASS(CountingBehaviour, kConcreteClass)

namespace
{
// Time in seconds as the engine sees it. Only RunFrames moves it, and it is not reset between
// benchmarks, so the engine never sees time run backwards.
double gFakeNow = 0.0;
double FakeClock()
{
    return gFakeNow;
}

// Both benchmarks call this, and the library may enter each of them several times while it looks
// for an iteration count; the flag keeps the engine start to one.
void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Static storage keeps the array valid for as long as the class list may be used. The extra
    // entry has to be pushed before data() is taken, since growing the vector can move its
    // elements.
    static std::vector<ClassEntryFunction> entries(GetPlayerClassEntries(),
                                                   GetPlayerClassEntries() + GetPlayerClassEntryCount());
    entries.push_back(&RegisterClass_CountingBehaviour);
    SetLogMainThreadToCurrent();
    SetNativeClassList(entries.data(), static_cast<int>(entries.size()));
    // The clock is replaced before the engine initializes, so start-up already runs on fake time,
    // at 0, and the first measured frame does not jump from real time.
    InstallFunctionClock(&FakeClock);
    // Static as well, because SetGfxDevice is given its address and the frames use it long after
    // this function returns. It is set before the graphics half of the initialization.
    static NullGfxDevice device;
    InitializeEngineNoGraphics();
    SetGfxDevice(&device);
    InitializeEngineGraphics();
    std::string error;
    PlayerLoadGlobalManagers(error, "mainData");
    PlayerLoadFirstLevel();
}

// Each frame is one fixed step long, so every frame runs all three lists.
void RunFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The clock moves before the loop runs, so the frame sees the new time. Fifty frames make
        // one second of engine time, however long they really take.
        gFakeNow += 0.02;
        PlayerLoop();
    }
}

void BM_EmptyPlayerLoop(benchmark::State& state)
{
    StartEngineOnce();
    RunFrames(state);
}
BENCHMARK(BM_EmptyPlayerLoop);

void BM_PlayerLoopWithBehaviours(benchmark::State& state)
{
    StartEngineOnce();
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> gameObjects;
    gameObjects.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        auto* gameObject = static_cast<GameObject*>(
            CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        auto* behaviour = static_cast<CountingBehaviour*>(
            CreateObjectFromClassID(CountingBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        behaviour->Reset();
        gameObject->AddComponentInternal(behaviour);
        // Activation comes after the component is attached, so the behaviour is already there when
        // its game object becomes active.
        gameObject->Activate();
        gameObjects.push_back(gameObject);
    }
    RunFrames(state);
    // An item is one behaviour for one frame, covering all its callbacks: 100 frames of 10000
    // behaviours count as 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * count);
    for (GameObject* gameObject : gameObjects)
    {
        // Deactivation comes first, while the behaviour is still attached. The pointer at index 0,
        // the only component added, is read before the slot is removed, as it could not be found
        // there afterwards. Without this teardown a repeated run would also be charged for the
        // behaviours of the earlier ones.
        gameObject->Deactivate(Component::kWillDestroyGameObjectDeactivate);
        Component* behaviour = gameObject->GetComponentPtrAtIndex(0);
        gameObject->RemoveComponentAtIndex(0);
        DestroyEngineObject(behaviour);
        DestroyEngineObject(gameObject);
    }
}
BENCHMARK(BM_PlayerLoopWithBehaviours)->Arg(10000);
} // namespace
