// The script component's life cycle, per-frame calls, destruction and method
// invocation, on scripts of the test assembly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScriptComponentFixture.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
MonoObject* BoxInt(int value)
{
    // Boxing copies the value into a new managed object, so the address of a parameter is good
    // enough here.
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}
MonoObject* BoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}
}

TEST_F(ScriptComponentTest, AnActiveEnabledBehaviourWakesEnablesStartsAndUpdatesInOrder)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    // Awake and OnEnable run while the component is being added. Reading the journal also empties
    // it, so each expectation covers only what happened since the previous read.
    EXPECT_EQ(Journal(), "Awake OnEnable");
    RunFrame();
    EXPECT_EQ(Journal(), "Start Update");
    RunFrame();
    EXPECT_EQ(Journal(), "Update");
    Destroy(behaviour);
    // A single destroy runs both callbacks, with OnDisable first because the behaviour is still
    // enabled.
    EXPECT_EQ(Journal(), "OnDisable OnDestroy");
}

TEST_F(ScriptComponentTest, ADisabledBehaviourWakesAtLoadAndEnablesAndStartsAtItsFirstEnable)
{
    // The arguments after the name are whether the game object is active and whether the behaviour
    // is enabled.
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle", true, false);
    EXPECT_EQ(Journal(), "Awake");
    RunFrames(2);
    // Start is held back along with Update for as long as the behaviour stays disabled.
    EXPECT_EQ(Journal(), "");
    behaviour.SetEnabled(true);
    EXPECT_EQ(Journal(), "OnEnable");
    RunFrame();
    EXPECT_EQ(Journal(), "Start Update");
}

TEST_F(ScriptComponentTest, DisablingBeforeStartCancelsItAndStartStillRunsOnce)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    // A call whose result is dropped just clears the entries of the set-up.
    Journal();
    behaviour.SetEnabled(false);
    RunFrame();
    // The frame adds nothing: the Start that was waiting is gone, and so is Update.
    EXPECT_EQ(Journal(), "OnDisable");
    // Enabling twice before a frame could queue Start twice. The two frames below would then show
    // a second Start.
    behaviour.SetEnabled(true);
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    // Drops the OnEnable and OnDisable entries of the toggling, leaving only what the frames add.
    Journal();
    RunFrames(2);
    EXPECT_EQ(Journal(), "Start Update Update");
    EXPECT_TRUE(behaviour.IsStartCalled());
}

TEST_F(ScriptComponentTest, AnInactiveGameObjectsBehaviourGetsNothingUntilActivation)
{
    // Unlike a disabled behaviour, one on an inactive game object does not even get Awake;
    // activation delivers Awake and OnEnable together.
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle", false);
    RunFrames(2);
    EXPECT_EQ(Journal(), "");
    EXPECT_FALSE(behaviour.IsAwakeCalled());
    GameObjectOf(behaviour).Activate();
    EXPECT_EQ(Journal(), "Awake OnEnable");
    RunFrame();
    EXPECT_EQ(Journal(), "Start Update");
}

TEST_F(ScriptComponentTest, NoUpdateAfterTheGameObjectIsDeactivatedThatFrame)
{
    AddBehaviour("Deactivator");
    // Added after the deactivating script, so its turn in the frame comes once its game object is
    // already inactive.
    MonoBehaviour& victim = AddBehaviour("Victim");
    SetSecondGameObject(&GameObjectOf(victim));
    RunFrame();
    EXPECT_EQ(Journal(), "Deactivator.Update Victim.OnDisable");
    // A second frame shows that the victim has left the update list for good, and was not merely
    // skipped once.
    RunFrame();
    EXPECT_EQ(Journal(), "Deactivator.Update");
}

TEST_F(ScriptComponentTest, ASecondWillDestroyComponentIsRefusedAndOnDestroyRunsOnce)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    Journal();
    LogCapture log;
    behaviour.WillDestroyComponent();
    // The first call has already run OnDestroy, so this one logs the error and does not call the
    // script again.
    behaviour.WillDestroyComponent();
    EXPECT_EQ(Journal(), "OnDestroy");
    EXPECT_EQ(log.Count("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"),
              1);
    // The real destruction still disables the behaviour, but OnDestroy is not repeated because it
    // ran above.
    Destroy(behaviour);
    EXPECT_EQ(Journal(), "OnDisable");
}

TEST_F(ScriptComponentTest, InvokeMethodAdaptsItsArgumentOrHandsItToInvokeMember)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    Journal();
    MonoException* exception = nullptr;
    // The boxed int is widened to the float parameter instead of being refused for its type.
    behaviour.InvokeMethod(behaviour.FindMethod("TakesFloat"), BoxInt(3), &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(Journal(), "float 3");

    struct Case
    {
        float value;
        const char* expected;
    };
    // Fractions are cut towards zero, so -2.75 gives -2. Values outside the int range stop at its
    // limits and NaN becomes 0, results that a plain C++ cast would leave undefined.
    const Case cases[] = {
        {2.75f, "int 2"},
        {-2.75f, "int -2"},
        {1e20f, "int 2147483647"},
        {-1e20f, "int -2147483648"},
        {std::numeric_limits<float>::quiet_NaN(), "int 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        behaviour.InvokeMethod(behaviour.FindMethod("TakesInt"), BoxFloat(c.value), &exception);
        EXPECT_EQ(Journal(), c.expected);
    }

    // A string where the method takes an int goes through SetupCoroutine.InvokeMember,
    // whose reflection refuses it.
    exception = nullptr;
    // The text holds a number, yet it is not parsed: only numeric boxes are converted, and the
    // method body never runs.
    behaviour.InvokeMethod(behaviour.FindMethod("TakesInt"), Text("7"), &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(exception))),
                 "MissingMethodException");
    EXPECT_EQ(Journal(), "");

    LogCapture log;
    // The count mismatch is found before the call, so the result is null, the error is logged and
    // the journal stays empty.
    EXPECT_EQ(behaviour.InvokeMethod(behaviour.FindMethod("TakesTwo"), BoxInt(1), &exception), nullptr);
    EXPECT_EQ(log.Count("Failed to call function TakesTwo of class LifeCycle\nCalling function TakesTwo with 1 parameter "
                        "but the function requires 2."),
              1);
    EXPECT_EQ(Journal(), "");
}

TEST_F(ScriptComponentTest, MessagesReachScriptMethodsAndDisabledOnesOnlyWithoutTheOption)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    Journal();
    MessageData level(3);
    SendMessageToObject(behaviour, kOnLevelWasLoaded, level);
    EXPECT_EQ(Journal(), "OnLevelWasLoaded 3");
    // A message method that returns an enumerator runs as a coroutine.
    MessageData none;
    // Sending runs the method up to its first yield. The remainder waits for the next frame, where
    // it resumes after Start and Update.
    SendMessageToObject(behaviour, kOnWillRenderObject, none);
    EXPECT_EQ(Journal(), "OnWillRenderObject");
    RunFrame();
    EXPECT_EQ(Journal(), "Start Update OnWillRenderObject resumed");

    behaviour.SetEnabled(false);
    Journal();
    // The disabled script still receives the level message, while the render message is dropped,
    // so only one entry appears.
    SendMessageToObject(behaviour, kOnLevelWasLoaded, level);
    SendMessageToObject(behaviour, kOnWillRenderObject, none);
    EXPECT_EQ(Journal(), "OnLevelWasLoaded 3");
}

// The bits of the messages a script handles reach its game object's mask as
// it loads, so a renderer or body beside it asks for them.
TEST_F(ScriptComponentTest, ABehaviourReportsTheAskedForMessagesItsScriptHandles)
{
    // Each mask is a sum of message bits: 3 is bits 0 and 1, 16 is bit 4, and 192 is bits 6 and 7
    // (64 + 128).
    const struct
    {
        const char* className;
        uint32_t mask;
    } cases[] = {
        {"LifeCycle", 16},     // OnWillRenderObject
        {"ContactReports", 2}, // OnCollisionEnter
        {"StayReports", 3},    // OnCollisionStay, OnCollisionExit
        {"AnimatorHooks", 192},
        {"Counter", 0},
    };
    for (const auto& c : cases)
    {
        MonoBehaviour& behaviour = AddBehaviour(c.className);
        EXPECT_EQ(behaviour.GetSupportedMessages(), c.mask) << c.className;
        // 0xd3 is the union of the table's masks (192 + 16 + 3 = 211), so bits that no case is
        // about are ignored on the game object.
        EXPECT_EQ(GameObjectOf(behaviour).GetSupportedMessages() & 0xd3u, c.mask) << c.className;
        // The mask belongs to the script instance, so releasing the instance must bring it back to
        // zero.
        behaviour.ReleaseScriptInstance();
        EXPECT_EQ(behaviour.GetSupportedMessages(), 0u) << c.className;
    }
    Journal();
}

TEST_F(ScriptComponentTest, AManagedMessageArgumentMustBeOfTheMethodsEngineParameterClass)
{
    MonoBehaviour& behaviour = AddBehaviour("ComponentHit");
    Journal();
    // A script component is a Component: delivered.
    MessageData fits;
    fits.type = kManagedObjectMessageParameter;
    // The managed object travels as a plain integer, and the message's type field tells the
    // receiver to treat it as an object.
    fits.scriptParameter = reinterpret_cast<intptr_t>(behaviour.GetInstance());
    SendMessageToObject(behaviour, kOnControllerColliderHit, fits);
    EXPECT_EQ(Journal(), "OnControllerColliderHit ComponentHit");

    // A string is not: the error, and the method is not called.
    LogCapture log;
    MessageData wrong;
    wrong.type = kManagedObjectMessageParameter;
    wrong.scriptParameter = reinterpret_cast<intptr_t>(Text("hit"));
    SendMessageToObject(behaviour, kOnControllerColliderHit, wrong);
    EXPECT_EQ(log.Count("OnControllerColliderHit couldn't be called because the expected parameter Component doesn't "
                        "match String."),
              1);
    EXPECT_EQ(Journal(), "");
}

TEST_F(ScriptComponentTest, StopCoroutineByNameStopsOnlyThatMethodsCoroutines)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    RunFrame();
    Journal();
    // Starting runs each coroutine to its first yield at once, which is why both names are in the
    // journal before any frame.
    EXPECT_NE(behaviour.CallAndStartEnumerator(behaviour.FindMethod("Loop"), nullptr), nullptr);
    EXPECT_NE(behaviour.CallAndStartEnumerator(behaviour.FindMethod("Other"), nullptr), nullptr);
    EXPECT_EQ(Journal(), "Loop Other");
    StopCoroutine(behaviour, "Loop");
    // Matches no running coroutine, so it stops nothing, and Other still resumes in the next
    // frame.
    StopCoroutine(behaviour, "Loo");
    RunFrame();
    EXPECT_EQ(Journal(), "Update Other");
    StopAllCoroutines(behaviour);
    // Other would have resumed here had it survived, so a lone Update proves that it was stopped.
    RunFrame();
    EXPECT_EQ(Journal(), "Update");
}

TEST_F(ScriptComponentTest, CoroutinesStartOnlyOnActiveGameObjectsAndByMethodsThatExist)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    Journal();
    LogCapture log;
    EXPECT_NE(StartCoroutineByMethodName(behaviour, "Loop", nullptr), nullptr);
    EXPECT_EQ(Journal(), "Loop");
    // The lookup fails before anything runs: null comes back and the error names the method.
    EXPECT_EQ(StartCoroutineByMethodName(behaviour, "Missing", nullptr), nullptr);
    EXPECT_EQ(log.Count("Coroutine 'Missing' couldn't be started!"), 1);
    // Ends the Loop started above, so that the inactive part begins with no coroutine running.
    StopAllCoroutines(behaviour);

    GameObjectOf(behaviour).Deactivate(Component::kNormalDeactivate);
    EXPECT_EQ(StartCoroutineByMethodName(behaviour, "Loop", nullptr), nullptr);
    EXPECT_EQ(log.Count("Coroutine 'Loop' couldn't be started because the the game object 'LifeCycle' is inactive!"), 1);
    // Here the enumerator already exists and no method name is known, so the message leaves the
    // name out.
    EXPECT_EQ(StartCoroutineFromScript(behaviour, Call("Ticks", {Text("t")})), nullptr);
    EXPECT_EQ(log.Count("Coroutine couldn't be started because the the game object 'LifeCycle' is inactive!"), 1);
    // Only the deactivation left an entry; neither refused start ran any script code that writes
    // to the journal.
    EXPECT_EQ(Journal(), "OnDisable");
}

// Scripts that throw from every callback, or destroy their own game object
// in any of them: each exception is logged once, the rest of that step is
// skipped, and frames go on.
TEST_F(ScriptComponentTest, ThrowingScriptsAreLoggedOnceAndFramesGoOn)
{
    LogCapture log;
    MonoBehaviour& thrower = AddBehaviour("Thrower");
    EXPECT_EQ(Journal(), "Awake OnEnable");
    // Update throws in the first frame and is still called in the next two, so an exception does
    // not take the script off the update list.
    RunFrames(3);
    EXPECT_EQ(Journal(), "Start Update Update Update");
    Destroy(thrower);
    EXPECT_EQ(Journal(), "OnDisable OnDestroy");
    // These come from steps that happen once in the script's life. Update throws once a frame and
    // is counted separately below.
    const char* const thrown[] = {"from Awake", "from OnEnable", "from the coroutine", "from OnDisable", "from OnDestroy"};
    for (const char* text : thrown)
        EXPECT_EQ(log.Count(text), 1) << text;
    EXPECT_EQ(log.Count("from Update"), 3);
}

TEST_F(ScriptComponentTest, ScriptsThatDestroyTheirGameObjectSkipTheRestOfTheStep)
{
    struct Case
    {
        const char* when;
        const char* journal;
        bool refused;
    };
    const Case cases[] = {
        // Awake runs where the component already joined its managers, so it leaves them.
        {"Awake", "Awake OnDisable OnDestroy", false},
        {"OnEnable", "Awake OnEnable OnDisable OnDestroy", false},
        {"Start", "Awake OnEnable Start OnDisable OnDestroy", false},
        {"Update", "Awake OnEnable Start Update OnDisable OnDestroy", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.when);
        MonoClass* klass = GetTestClass("SelfDestroyer");
        // The choice of callback must be in the static field before the component exists, because
        // Awake may be the one that reads it. For a field of a reference type, the call takes the
        // object itself and not its address.
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass),
                                    mono_class_get_field_from_name(klass, "when"), Text(c.when));
        LogCapture log;
        // Its instance ID is read before activation: the script may destroy it there.
        MonoBehaviour& behaviour = AddBehaviour("SelfDestroyer", false);
        const int32_t instanceID = behaviour.GetInstanceID();
        GameObjectOf(behaviour).Activate();
        // Three frames, although the script is gone by the first Update at the latest, so any
        // later call would add to the journal.
        RunFrames(3);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), c.refused ? 1 : 0)
            << (log.Messages().empty() ? std::string() : log.Messages()[0].message);
        // A destroy inside a callback must end the step quietly, so no exception may be logged in
        // any case.
        for (const CapturedLog& message : log.Messages())
            EXPECT_NE(message.logType, kLogTypeException) << message.message;
        // The behaviour reference may dangle by now. The lookup by ID gives null for a destroyed
        // object, so the reference is used only when the object still exists.
        if (Object::IDToPointer(instanceID) != nullptr)
            Destroy(behaviour);
        // Clears what that clean-up may have written before the next case starts.
        Journal();
    }
}

TEST_F(ScriptComponentTest, AGivenInstanceOfAnotherClassIsRefusedAndTheBehaviourGetsNone)
{
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    Journal();
    // Made directly and not through the fixture, so it has no script yet and SetScript can be
    // tried with a chosen instance.
    MonoBehaviour* other = static_cast<MonoBehaviour*>(
        CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
    other->Reset();
    // Allocates the object without running its constructor; only its class matters for the
    // refusal.
    MonoObject* stranger = mono_object_new(mono_domain_get(), GetTestClass("Counter"));
    LogCapture log;
    // The script is the one for LifeCycle while the instance is a Counter, so the two classes
    // disagree.
    other->SetScript(behaviour.GetScript(), stranger);
    EXPECT_EQ(other->GetInstance(), nullptr);
    EXPECT_TRUE(log.Contains("is of class 'Counter', not of the class 'LifeCycle' of its script")) << log.Console();
    DestroyObjectChecked(other);
}
