/*
 * Provides the stage for the game code tests: one-time class registration, a clock moved by hand,
 * an event log, a behaviour that logs its calls and a fixture that owns the objects. The fixture
 * creates the time and delayed call managers and puts them into the manager context before a test
 * makes anything. RunFrame then moves the clock and runs the managers in a set order, writing a
 * step marker before each stage so that tests can see where a call fell.
 */
#include "Tests/Runtime/GameCode/GameCodeTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Tests/TestSupport/FunctionClock.h"

IMPLEMENT_OBJECT_CLASS(RecordingBehaviour, kConcreteClass)

namespace
{
// In seconds. Each fixture sets it back to 0, and AdvanceClock moves it on.
double gFakeNow = 0.0;

double FakeClock()
{
    return gFakeNow;
}

class GameCodeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The classes of the libraries and the test's own behaviour are registered in one go,
        // before the object model is initialized and the class initialize functions run.
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.insert(entries.end(), kInputEntries, kInputEntries + kInputEntryCount);
        entries.insert(entries.end(), kGameCodeEntries, kGameCodeEntries + kGameCodeEntryCount);
        entries.push_back(&RegisterClass_RecordingBehaviour);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        CallClassInitializeFunctions();
        InstallFunctionClock(&FakeClock);
    }

    void TearDown() override
    {
        InstallFunctionClock(nullptr);
        CleanupAllClasses();
    }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new GameCodeEnvironment);
}

// ---- What happened, in order -----------------------------------------------------------
std::vector<std::string>& Events()
{
    // Local to the function, so it is constructed on first use and does not depend on the
    // initialization order of other source files.
    static std::vector<std::string> events;
    return events;
}

void RecordEvent(const std::string& event)
{
    Events().push_back(event);
}

// ---- Recording behaviour -------------------------------------------------------------------
RecordingBehaviour::RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

void RecordingBehaviour::AddToManager()
{
    // Counts calls, not memberships, so tests can tell a needless second add from none.
    ++addCount;
    GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
    // The delay of -10 makes the start due at once, and the mask lets whichever of the three
    // passes comes next run it.
    if (schedulesStart && !started)
        CallDelayed(&StartCallback, this, -10.0f, nullptr, 0.0f, nullptr,
                    kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame);
}

void RecordingBehaviour::RemoveFromManager()
{
    ++removeCount;
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
}

void RecordingBehaviour::Call(const char* what, const std::function<void()>& hook)
{
    // Logged before the hook runs, so events caused by the hook follow the call that caused them.
    RecordEvent(label + "." + what);
    if (hook)
        hook();
}

void RecordingBehaviour::StartCallback(Object* object, void*)
{
    RecordingBehaviour& behaviour = *static_cast<RecordingBehaviour*>(object);
    // Joining again before the start has run schedules another one; only the first to arrive
    // counts.
    if (behaviour.started)
        return;
    behaviour.started = true;
    RecordEvent(behaviour.label + ".Start");
}

// ---- Scene fixture ----------------------------------------------------------------------------
GameCodeFixture::GameCodeFixture()
{
    Events().clear();
    // Reset before the time manager is created, so that each test starts from time 0.
    gFakeNow = 0.0;
    m_TimeManager = static_cast<TimeManager*>(CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kTimeManager, m_TimeManager);
    m_DelayedCalls = static_cast<DelayedCallManager*>(
        CreateObjectFromClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kDelayedCallManager, m_DelayedCalls);
}

GameCodeFixture::~GameCodeFixture()
{
    // Components before their game objects, newest first.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyEngineObject(*it);
    // The managers go last, after the game objects and behaviours that may still be in their lists
    // or queue.
    DestroyEngineObject(m_DelayedCalls);
    DestroyEngineObject(m_TimeManager);
}

GameObject& GameCodeFixture::MakeGameObject(bool active)
{
    GameObject* gameObject = static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Remembered for the destructor, so tests must not destroy the object themselves.
    m_Objects.push_back(gameObject);
    if (active)
        Activate(*gameObject);
    return *gameObject;
}

void GameCodeFixture::Activate(GameObject& gameObject)
{
    gameObject.Activate();
}

RecordingBehaviour& GameCodeFixture::MakeBehaviour(GameObject& owner, const std::string& label, int executionOrder)
{
    RecordingBehaviour* behaviour = static_cast<RecordingBehaviour*>(
        CreateObjectFromClassID(RecordingBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Label and order are set before attaching, because attaching to an active game object joins
    // the lists at once and reads the order then.
    behaviour->label = label;
    behaviour->executionOrder = executionOrder;
    // Stored behind its owner, which was made earlier, so the reverse walk in the destructor
    // reaches the behaviour first.
    m_Objects.push_back(behaviour);
    owner.AddComponentInternal(behaviour);
    return *behaviour;
}

void GameCodeFixture::AdvanceClock(double seconds)
{
    gFakeNow += seconds;
}

void GameCodeFixture::RunFrame(double seconds)
{
    // The clock moves before the time manager reads it, so the given seconds count for this frame.
    AdvanceClock(seconds);
    TimeManager& time = GetTimeManager();
    DelayedCallManager& calls = GetDelayedCallManager();
    RecordEvent("step 5");
    time.Update();
    RecordEvent("step 12");
    calls.Update(kRunStartupFrame);
    // Runs as often as fixed time has to catch up with frame time, so a long frame logs several
    // fixed updates. Each step runs the fixed list first and then the calls due in it.
    while (time.StepFixedTime())
    {
        RecordEvent("step 14.3");
        GetFixedBehaviourManager().Update();
        RecordEvent("step 14.8");
        calls.Update(kRunFixedFrameRate);
    }
    RecordEvent("step 20");
    GetBehaviourManager().Update();
    RecordEvent("step 21");
    calls.Update(kRunDynamicFrameRate);
    RecordEvent("step 25");
    GetLateBehaviourManager().Update();
    RecordEvent("step 26");
    // The dynamic pass runs a second time, so a plain call made in a late update still runs in
    // this frame.
    calls.Update(kRunDynamicFrameRate);
    RecordEvent("step 35.2");
    calls.Update(kEndOfFrame);
}
