/*
 * Drives script components by hand on the shared managed runtime. SetUp installs a clock that
 * moves only through AdvanceClock and makes sure the time and delayed-call managers exist;
 * AddBehaviour then builds a game object with one script component, and RunFrame takes it through
 * a frame. Scripts report through a managed journal, which is emptied by reading it, so SetUp and
 * TearDown both read it to keep tests apart. Clock, managers and scripts stay for the whole
 * process, while game objects last for one test.
 */
#include "ScriptComponentFixture.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/FunctionClock.h"

void DestroyOwnGameObject(MonoObject* self)
{
    // A managed object can outlive its native behaviour, so both steps may come back empty, and a
    // repeated call then does nothing.
    MonoBehaviour* behaviour = TryGetNativeFromManaged<MonoBehaviour>(self);
    if (behaviour != nullptr && behaviour->GetGameObjectPtr() != nullptr)
        DestroyObjectChecked(behaviour->GetGameObjectPtr());
}

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Never set back between tests; SetUp resets the time manager instead.
double gClock = 0.0;
double Clock()
{
    return gClock;
}

GameObject* gOther = nullptr;
void DeactivateOther()
{
    if (gOther != nullptr)
        gOther->Deactivate(Component::kNormalDeactivate);
}

// Destroys the second game object at once, and forgets it.
void DestroyOther()
{
    // Forgotten before it is destroyed, so a script that calls this again during the destruction
    // finds null.
    GameObject* other = gOther;
    gOther = nullptr;
    if (other != nullptr)
        DestroyObjectChecked(other);
}

const InternalCallEntry kFixtureCalls[] = {
    {"OvanaTests.Deactivator::DeactivateOther", reinterpret_cast<const void*>(&DeactivateOther)},
    {"OvanaTests.GUIDestroyer::DestroyOther", reinterpret_cast<const void*>(&DestroyOther)},
    {"OvanaTests.SelfDestroyer::DestroyOwnGameObject", reinterpret_cast<const void*>(&DestroyOwnGameObject)},
};

// The cast is unchecked, so T, slot and classID must belong together. A manager made here stays in
// its slot and is reused by later tests.
template <class T>
T& ManagerInSlot(int slot, int classID)
{
    if (GameManager* existing = GetManagerFromSlot(slot))
        return *static_cast<T*>(existing);
    T* manager = static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
    manager->Reset();
    SetManagerPtrInContext(slot, manager);
    return *manager;
}
}

void SetSecondGameObject(GameObject* other)
{
    gOther = other;
}

void ScriptComponentTest::SetUp()
{
    // The static initializer registers the calls once per process, however many tests run.
    static const bool registered = (AddInternalCalls(kFixtureCalls, sizeof(kFixtureCalls) / sizeof(kFixtureCalls[0])), true);
    (void)registered;
    GetTestMonoManager();
    InstallFunctionClock(&Clock);
    // Comes after the clock is installed, so that time is counted from the hand-driven clock.
    ManagerInSlot<TimeManager>(kTimeManager, kTimeManagerClassID).ResetTime();
    ManagerInSlot<DelayedCallManager>(kDelayedCallManager, kDelayedCallManagerClassID);
    Journal();
}

void ScriptComponentTest::TearDown()
{
    // Newest first; objects a test has already destroyed no longer resolve and are skipped.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
    {
        if (Object* gameObject = Object::IDToPointer(*it))
            DestroyObjectChecked(gameObject);
    }
    m_GameObjects.clear();
    GetDelayedCallManager().ClearAll();
    gOther = nullptr;
    Journal();
}

MonoBehaviour& ScriptComponentTest::AddBehaviour(const char* className, bool active, bool enabled)
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->Reset();
    gameObject->SetName(className);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
    behaviour->Reset();
    behaviour->SetEnabled(enabled);
    MonoClass* klass = GetTestClass(className);
    MonoScript* script = GetTestMonoManager().GetScriptForClass(klass);
    // An existing script of the class is reused, so several behaviours can share one.
    if (script == nullptr)
        script = CreateMonoScriptForClass(klass);
    EXPECT_NE(script, nullptr) << className;
    // The script has to be set before the component is added and activated, since activation
    // already calls into it.
    behaviour->SetScript(PPtr<MonoScript>(script));
    gameObject->AddComponentInternal(behaviour);
    if (active)
        gameObject->Activate();
    return *behaviour;
}

void ScriptComponentTest::Destroy(MonoBehaviour& behaviour)
{
    // Takes the whole game object along, so the reference is invalid afterwards.
    DestroyObjectChecked(behaviour.GetGameObjectPtr());
}

void ScriptComponentTest::AdvanceClock()
{
    // A step of 0.02 seconds, which becomes 0.006 at a time scale of 0.3.
    gClock += 1.0 / 50.0;
    GetTimeManager().Update();
}

void ScriptComponentTest::RunPass(int passMask)
{
    GetDelayedCallManager().Update(passMask);
}

void ScriptComponentTest::RunUpdateLists()
{
    GetBehaviourManager().Update();
    RunPass(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    RunPass(kRunDynamicFrameRate);
}

void ScriptComponentTest::RunFrame()
{
    AdvanceClock();
    RunPass(kRunStartupFrame);
    TimeManager& time = GetTimeManager();
    // A frame may run no fixed step or several: at 0.006 per frame, a 0.02 step falls due only
    // every three or four frames.
    while (time.StepFixedTime())
    {
        GetFixedBehaviourManager().Update();
        RunPass(kRunFixedFrameRate);
    }
    RunUpdateLists();
    RunPass(kEndOfFrame);
}

void ScriptComponentTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}

std::string ScriptComponentTest::Journal()
{
    ScriptingInvocation invocation("OvanaTests", "Journal", "Take");
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke()));
}

MonoObject* ScriptComponentTest::Call(const char* method, std::vector<void*> arguments)
{
    MonoMethod* found = mono_class_get_method_from_name(GetTestClass("Enumerators"), method,
                                                        static_cast<int>(arguments.size()));
    EXPECT_NE(found, nullptr) << method;
    // A managed exception is caught here and reported as a test failure.
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.data(), &thrown);
    EXPECT_EQ(thrown, nullptr) << method;
    return result;
}

MonoObject* ScriptComponentTest::Text(const char* text)
{
    return reinterpret_cast<MonoObject*>(CreateScriptingString(text));
}
