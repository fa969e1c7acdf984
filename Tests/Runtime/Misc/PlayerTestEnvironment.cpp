/*
 * Starts one engine for the whole test process and gives each test a fixture that puts the shared
 * player state back to a known start. The environment registers the classes, starts the engine and
 * loads the first level before the first test runs; the fixture then installs its own device and
 * step observer and builds game objects on request. Test doubles write what happens to them into
 * one ordered event list, some labelled with the loop step last reported by the observer. The time
 * is a number that moves only when a test advances it.
 */
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

#include <gtest/gtest.h>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/AudioServices.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace PlayerDoubles
{
IMPLEMENT_OBJECT_CLASS(PhysicsManager, kConcreteClass)
}
IMPLEMENT_OBJECT_CLASS(StepBehaviour, kConcreteClass)
IMPLEMENT_OBJECT_CLASS_FULL(PlayerMessageListener, kConcreteClass, &PlayerMessageListener::InitializeClass, nullptr,
                            nullptr)

namespace
{
double gFakeNow = 0.0;
double FakeClock()
{
    return gFakeNow;
}

// Keeps the last reported step after a frame ends, so an event recorded between frames carries
// that step.
PlayerLoopStepID gCurrentStep = {0, 0};
void ObserveStep(PlayerLoopStepID step)
{
    gCurrentStep = step;
}

std::vector<ClassEntryFunction>& TestClassList()
{
    // Static because SetNativeClassList is handed a pointer into this vector; adding entries after
    // that call could move the storage.
    static std::vector<ClassEntryFunction> entries;
    return entries;
}

class PlayerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::vector<ClassEntryFunction>& entries = TestClassList();
        entries.assign(GetPlayerClassEntries(), GetPlayerClassEntries() + GetPlayerClassEntryCount());
        entries.push_back(&PlayerDoubles::RegisterClass_PhysicsManager);
        entries.push_back(&RegisterClass_PlayerMessageListener);
        entries.push_back(&RegisterClass_StepBehaviour);
        SetNativeClassList(entries.data(), static_cast<int>(entries.size()));
        InstallFunctionClock(&FakeClock);

        // Each stage builds on the one before, and a failed ASSERT leaves SetUp at once, so the
        // level is not loaded on a half-started engine.
        ASSERT_TRUE(InitializeEngineNoGraphics());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        PlayerLoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        PlayerLoadFirstLevel();
    }

    void TearDown() override
    {
        // Shutdown comes before the clock is removed, so time read while shutting down still comes
        // from gFakeNow.
        EXPECT_TRUE(ShutdownPlayer(true, true));
        InstallFunctionClock(nullptr);
    }
};

// Registered during static initialization, ahead of the test run; GoogleTest owns the environment
// and deletes it.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new PlayerEnvironment);
} // namespace

// ---- What happened, in order -------------------------------------------------------------
std::vector<std::string>& PlayerEvents()
{
    static std::vector<std::string> events;
    return events;
}

void RecordPlayerEvent(const std::string& event)
{
    PlayerEvents().push_back(event);
}

std::string CurrentLoopStep()
{
    std::string text = std::to_string(gCurrentStep.step);
    // Substep 0 adds no suffix: {5, 0} gives "5" and {5, 3} gives "5.3".
    if (gCurrentStep.substep != 0)
        text += "." + std::to_string(gCurrentStep.substep);
    return text;
}

// ---- Test doubles ---------------------------------------------------------------------------------
void PlayerMessageListener::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnApplicationPause,
                            &MessageMethod<PlayerMessageListener, bool, &PlayerMessageListener::OnApplicationPause>,
                            kBoolMessageParameter);
    RegisterMessageCallback(
        kClassID, kOnApplicationQuit,
        &MessageMethodNoParameter<PlayerMessageListener, &PlayerMessageListener::OnApplicationQuit>, 0);
}

void PlayerMessageListener::OnApplicationPause(bool paused)
{
    RecordPlayerEvent(std::string(GetName()) + ":OnApplicationPause(" + (paused ? "true" : "false") + ")");
}

void PlayerMessageListener::OnApplicationQuit()
{
    RecordPlayerEvent(std::string(GetName()) + ":OnApplicationQuit");
    if (cancelQuit)
        SetQuitRequested(false);
}

StepBehaviour::StepBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this)
{
}

void StepBehaviour::Update()
{
    // Recorded before the callback runs, so events the callback adds come after this one.
    Record("Update");
    if (onUpdate)
        onUpdate();
}

void StepBehaviour::AddToManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
    GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
    // started is never cleared here, so a behaviour added again after its Start has run does not
    // queue another.
    if (!started)
        CallDelayed(&StepBehaviour::Start, this, -10.0f, nullptr, 0.0f, nullptr,
                    kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame);
}

void StepBehaviour::RemoveFromManager()
{
    m_UpdateNode.RemoveFromList();
    m_FixedNode.RemoveFromList();
    m_LateNode.RemoveFromList();
}

void StepBehaviour::Record(const char* call)
{
    RecordPlayerEvent(std::string(GetGameObject().GetName()) + ":" + call + "@" + CurrentLoopStep());
}

void StepBehaviour::Start(Object* object, void*)
{
    StepBehaviour& behaviour = *static_cast<StepBehaviour*>(object);
    behaviour.started = true;
    behaviour.Record("Start");
}

void TestGfxDevice::PresentFrame()
{
    ++presents;
    statsAtPresent = GetFrameStats();
    RecordPlayerEvent("Present@" + CurrentLoopStep());
}

// ---- Fixture ----------------------------------------------------------------------------------
PlayerFixture::PlayerFixture()
{
    PlayerEvents().clear();
    ClearPlayerLoopHooks();
    SetApplicationShell(nullptr);
    SetPlayerLoopStepObserver(&ObserveStep);
    ResetPlayerLoopState();
    SetGfxDevice(&device);
    SetQuitRequested(false);
    // The clock returns to zero before ResetTime, so the time manager does not restart from the
    // previous test's time.
    gFakeNow = 0.0;
    GetTimeManager().ResetTime();
    GetTimeManager().SetTimeScale(1.0f);
}

PlayerFixture::~PlayerFixture()
{
    // The fixture owns these objects: a test that destroyed one itself would leave a dangling
    // pointer in this list.
    for (GameObject* gameObject : m_GameObjects)
    {
        gameObject->Deactivate(Component::kWillDestroyGameObjectDeactivate);
        // Removing index 0 moves the next component into its place. Each is detached before it is
        // destroyed, so the game object never lists a dead component.
        while (gameObject->GetComponentCount() > 0)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(0);
            gameObject->RemoveComponentAtIndex(0);
            DestroyEngineObject(component);
        }
        DestroyEngineObject(gameObject);
    }
    SetPlayerLoopStepObserver(nullptr);
    ClearPlayerLoopHooks();
    SetApplicationShell(nullptr);
    SetAudioServices(nullptr);
    // The device is a member of this fixture, so it must be uninstalled before the fixture's
    // memory goes.
    SetGfxDevice(nullptr);
    ResetPlayerState();
    GetTimeManager().SetTimeScale(1.0f);
}

PlayerMessageListener& PlayerFixture::MakeListener(const char* name)
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->Reset();
    gameObject->SetName(name);
    auto* listener = static_cast<PlayerMessageListener*>(
        CreateObjectFromClassID(PlayerMessageListener::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    listener->Reset();
    // Attached before Activate, so the activation already covers the listener.
    gameObject->AddComponentInternal(listener);
    gameObject->Activate();
    m_GameObjects.push_back(gameObject);
    return *listener;
}

StepBehaviour& PlayerFixture::MakeBehaviour(const char* name, bool enabled)
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->Reset();
    gameObject->SetName(name);
    auto* behaviour = static_cast<StepBehaviour*>(
        CreateObjectFromClassID(StepBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    behaviour->Reset();
    // Set before attaching and activating, so a behaviour asked for as disabled is never active as
    // an enabled one.
    behaviour->SetEnabled(enabled);
    gameObject->AddComponentInternal(behaviour);
    gameObject->Activate();
    m_GameObjects.push_back(gameObject);
    return *behaviour;
}

void PlayerFixture::AdvanceClock(double seconds)
{
    gFakeNow += seconds;
}

void PlayerFixture::RunFrame(double seconds)
{
    // The clock moves first, so the frame sees the new time.
    AdvanceClock(seconds);
    PlayerLoop();
}

void PlayerFixture::WarmUp()
{
    // Two frames, the second 0.02 s after the first. Their events stay in the list, so a test
    // interested only in later ones must clear it.
    RunFrame(0.0);
    RunFrame(0.02);
}

PhysicsManager& PlayerFixture::physics() const
{
    // The cast is unchecked and relies on the slot holding the PhysicsManager double registered in
    // SetUp.
    return *static_cast<PhysicsManager*>(GetManagerFromSlot(kPhysicsManager));
}
