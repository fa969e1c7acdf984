#pragma once
// The player's tests run on one engine per process, started with the real
// start-up halves (no "mainData": every global manager is a default one),
// test doubles for physics and for a script that listens to player messages,
// a clock moved by hand, and a record of what ran in which loop step.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"

#include <functional>
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/PlayerLoop.h"

// ---- What happened, in order -------------------------------------------------------------
std::vector<std::string>& PlayerEvents();
void RecordPlayerEvent(const std::string& event);
// The step the loop is in (as seen by the step observer), as "N" or "N.M".
std::string CurrentLoopStep();

// ---- Test doubles ---------------------------------------------------------------------------------
// Named like the real physics manager, in a namespace of its own so that it
// can never be linked in place of the real class.
namespace PlayerDoubles
{
// Stands in for the physics manager (slot 10): records its hooks with the step they ran in.
class PhysicsManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PhysicsManager, kPhysicsManagerClassID, GlobalGameManager)
public:
    PhysicsManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~PhysicsManager() override {}
    void PreFixedStep() override { RecordPlayerEvent("PreFixedStep@" + CurrentLoopStep()); }
    void ClothUpdate() override { RecordPlayerEvent("ClothUpdate@" + CurrentLoopStep()); }
    void FixedStep() override { RecordPlayerEvent("FixedStep@" + CurrentLoopStep()); }
    void InterpolateStep() override { RecordPlayerEvent("InterpolateStep@" + CurrentLoopStep()); }
    void ZeroTimeStep() override { RecordPlayerEvent("ZeroTimeStep@" + CurrentLoopStep()); }
};
} // namespace PlayerDoubles
using PlayerDoubles::PhysicsManager;

// A component that hears the player's messages like a script would.
class PlayerMessageListener : public Component
{
    DECLARE_OBJECT_CLASS(PlayerMessageListener, kFirstTestClassID + 1, Component)
public:
    PlayerMessageListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~PlayerMessageListener() override {}
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    static void InitializeClass();

    bool cancelQuit = false;
};

// A script-like behaviour in all three update lists; like a script it
// schedules its Start (delay -10 s, mask 7) when it first joins. Records each
// call with the loop step it ran in.
class StepBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(StepBehaviour, kFirstTestClassID + 2, Behaviour)
public:
    StepBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~StepBehaviour() override {}
    void Update() override;
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void AddToManager() override;
    void RemoveFromManager() override;

    std::function<void()> onUpdate;
    bool started = false;

private:
    void Record(const char* call);
    static void Start(Object* object, void* userData);

    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedNode;
    BehaviourListNode m_LateNode;
};

// A device whose state and present mode the test sets; it counts presents and
// copies the frame statistics during each present, as the shell's profiler does.
class TestGfxDevice : public NullGfxDevice
{
public:
    int GetPresentMode() override { return presentMode; }
    bool IsValidState() override { return valid; }
    bool HandleInvalidState() override
    {
        ++invalidStateCalls;
        return true;
    }
    void PresentFrame() override;

    int presentMode = kPresentAfterDraw;
    bool valid = true;
    int invalidStateCalls = 0;
    int presents = 0;
    FrameStats statsAtPresent = {};
};

// ---- Fixture ----------------------------------------------------------------------------------
// Each test starts with no hooks, an empty record, the test device installed,
// time reset and the pause state 0; game objects made here die with it.
class PlayerFixture
{
public:
    PlayerFixture();
    ~PlayerFixture();
    PlayerFixture(const PlayerFixture&) = delete;
    PlayerFixture& operator=(const PlayerFixture&) = delete;

    // An active game object with a listener.
    PlayerMessageListener& MakeListener(const char* name);
    // A behaviour on an active game object of that name.
    StepBehaviour& MakeBehaviour(const char* name, bool enabled);
    void AdvanceClock(double seconds);
    // Moves the clock, then runs PlayerLoop.
    void RunFrame(double seconds = 0.02);
    // The two frames after a time reset advance by fixed amounts (the first
    // by none, the second by one nominal step); frames after them follow the clock.
    void WarmUp();
    PhysicsManager& physics() const;

    TestGfxDevice device;

private:
    std::vector<GameObject*> m_GameObjects;
};
