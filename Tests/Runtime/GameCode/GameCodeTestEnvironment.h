#pragma once
// Shared by this area's tests: the object model with this area's classes, a
// script-like behaviour that records its calls, a clock moved by hand, and a
// frame made of the player loop's time, list and delayed-call steps in order.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"

// ---- What happened, in order -----------------------------------------------------------
std::vector<std::string>& Events();
void RecordEvent(const std::string& event);

// ---- Recording behaviour -------------------------------------------------------------------
// Joins all three update lists with its execution order and, like a script
// component, schedules its first Start (delay -10 s, mask 7) on first joining.
class RecordingBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(RecordingBehaviour, kFirstTestClassID + 0, Behaviour)
public:
    RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~RecordingBehaviour() override {}

    void Update() override { Call("Update", onUpdate); }
    void FixedUpdate() override { Call("FixedUpdate", onFixedUpdate); }
    void LateUpdate() override { Call("LateUpdate", onLateUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;

    std::string label;
    int executionOrder = 0;
    bool schedulesStart = false;
    bool started = false;
    int addCount = 0;
    int removeCount = 0;
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;
    std::function<void()> onLateUpdate;

private:
    void Call(const char* what, const std::function<void()>& hook);
    static void StartCallback(Object* object, void* userData);

    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};

// ---- Scene fixture ----------------------------------------------------------------------------
// A fresh time manager and delayed-call manager in their slots, made at fake
// time 0; game objects and behaviours made here are destroyed with it.
class GameCodeFixture
{
public:
    GameCodeFixture();
    ~GameCodeFixture();
    GameCodeFixture(const GameCodeFixture&) = delete;
    GameCodeFixture& operator=(const GameCodeFixture&) = delete;

    TimeManager& time() const { return *m_TimeManager; }
    DelayedCallManager& calls() const { return *m_DelayedCalls; }

    GameObject& MakeGameObject(bool active);
    // A behaviour on the game object (added as a component, so it joins when
    // the game object is active and it is enabled).
    RecordingBehaviour& MakeBehaviour(GameObject& owner, const std::string& label, int executionOrder = 0);
    // The activation pass over a game object that was inactive.
    void Activate(GameObject& gameObject);

    void AdvanceClock(double seconds);
    // One frame that took `seconds`: time update (5), start-up pass (12), the
    // fixed steps with FixedUpdate and the fixed pass (14), Update (20), frame
    // pass (21), LateUpdate (25), frame pass (26), end-of-frame pass (35.2).
    // Each step is recorded as "step N" before it runs.
    void RunFrame(double seconds = 0.02);

private:
    TimeManager* m_TimeManager;
    DelayedCallManager* m_DelayedCalls;
    std::vector<Object*> m_Objects;
};
