// Every object, component, game-object and behaviour binding called from
// script code (OvanaTests.BindingReliability) on null, destroyed and
// wrong-class receivers, and with such arguments on live ones: each gives its
// exception or its neutral result and the process goes on (run under the
// address sanitizer too).

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Tests/Runtime/Mono/ScriptComponentFixture.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
// The outcome every receiver check gives; the message is the runtime's own.
const char* const kNullReference = "NullReferenceException";

// The values index ReceiverCase::outcome, kReceiverNames and the receivers array in
// CheckReceivers, so a new kind needs an entry at the same position in each. kReceiverKinds is the
// count and has to stay last.
enum Receiver
{
    kNullReceiver,
    kDestroyedReceiver,
    kWrongClassReceiver,
    kReceiverKinds
};
const char* const kReceiverNames[kReceiverKinds] = {"null", "destroyed", "wrong class"};

// A call whose outcome on some receiver is not the null-reference exception;
// a null entry means the exception.
struct ReceiverCase
{
    const char* call;
    // One entry for each Receiver value. Entries left out of an initializer become null and so
    // mean the exception: {"ToString", {nullptr, "\"null\""}} expects the exception on null and
    // the text "null" in quotes on a destroyed object.
    const char* outcome[kReceiverKinds];
};

// One reported call with its result as text. The same type holds the lines parsed from script code
// and the expected rows of kArgumentCases, which are compared by position.
struct Outcome
{
    std::string call;
    std::string result;
};

// Splits the script side's report into one outcome per line, at the first " -> ". The line
// "Destroy -> ok" gives the call "Destroy" and the result "ok", the 4 being the length of the
// arrow with its spaces. A line without an arrow becomes a call with an empty result, and empty
// text gives no outcomes.
std::vector<Outcome> ParseOutcomes(const std::string& text)
{
    std::vector<Outcome> outcomes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t arrow = line.find(" -> ");
        outcomes.push_back({line.substr(0, arrow), arrow == std::string::npos ? "" : line.substr(arrow + 4)});
    }
    return outcomes;
}

// Compares one character more than the name so that the colon has to follow it.
// "NullReferenceException:(null)" matches whatever its message, while a longer type name starting
// with the same letters does not. A result shorter than the prefix simply compares unequal.
bool IsNullReference(const std::string& result)
{
    return result.compare(0, std::strlen(kNullReference) + 1, std::string(kNullReference) + ":") == 0;
}

class ObjectBindingReliabilityTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallDelayedObjectDestruction();
        // The tag cases need a defined set of tags to look in, so that "Nope" fails as an
        // undefined tag.
        RegisterDefaultTagsAndLayerMasks();
    }
    void TearDown() override
    {
        // Objects are found again by instance ID because some, such as those of DestroyedWrapper,
        // are already gone. Their ID resolves to null, where a stored pointer would dangle.
        for (int32_t id : m_Made)
            DestroyObjectChecked(static_cast<GameObject*>(PPtr<GameObject>(id)));
        ScriptComponentTest::TearDown();
    }

    // Invokes a static method of the script class BindingReliability, chosen by name and by the
    // number of arguments. The arguments are managed references, which mono_runtime_invoke takes
    // directly. The method must return a string, since the result is cast to one. Script code
    // catches what each tested call throws and writes it into that text, so an exception arriving
    // here means the script method itself failed.
    static std::string Call(const char* method, std::vector<void*> arguments)
    {
        MonoMethod* found = mono_class_get_method_from_name(GetTestClass("BindingReliability"), method,
                                                            static_cast<int>(arguments.size()));
        EXPECT_NE(found, nullptr) << method;
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.data(), &thrown);
        EXPECT_EQ(thrown, nullptr) << method;
        return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result));
    }

    // Creates a game object with just a Transform and records its ID, so TearDown destroys it
    // whether or not the test already has.
    GameObject& Node(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        std::string error;
        MonoScript* script = GetTestMonoManager().GetScriptForClass(GetTestClass(className));
        // The script object for a class is created only when the manager has none yet, so repeated
        // calls for one class share it.
        if (script == nullptr)
            script = CreateMonoScriptForClass(GetTestClass(className));
        Component* added = AddComponentChecked(gameObject, kMonoBehaviourClassID, script, error);
        EXPECT_NE(added, nullptr) << error;
        return *static_cast<MonoBehaviour*>(added);
    }
    // The wrapper of a game object destroyed at once, kept from collection.
    MonoObject* DestroyedWrapper()
    {
        GameObject& doomed = Node("Doomed");
        // The order matters: the wrapper has to be fetched while the object is alive and pinned
        // before the object is destroyed. The handle is a pinned one, so the collector neither
        // frees nor moves the wrapper and the raw pointer returned here stays valid until the
        // fixture's destructor.
        MonoObject* wrapper = GetManagedWrapper(&doomed);
        m_Pins.push_back(mono_gchandle_new(wrapper, 1));
        DestroyObjectChecked(&doomed);
        return wrapper;
    }

    // Calls the group with each kind of receiver; every call not in the
    // table raises the null-reference exception on all of them.
    void CheckReceivers(const char* group, MonoObject* wrongClass, const std::vector<ReceiverCase>& cases)
    {
        // The order is that of the Receiver enum, because kind indexes this array as well as the
        // names and outcomes. Each call of CheckReceivers makes its own destroyed object.
        MonoObject* receivers[kReceiverKinds] = {nullptr, DestroyedWrapper(), wrongClass};
        for (int kind = 0; kind < kReceiverKinds; ++kind)
        {
            // A null wrongClass means the group has no such receiver. Passing it on would only
            // repeat the null receiver under the wrong label.
            if (kind == kWrongClassReceiver && wrongClass == nullptr)
                continue;
            SCOPED_TRACE(std::string(group) + " on a " + kReceiverNames[kind] + " receiver");
            // The group is a single script method that runs all its calls on the one receiver and
            // reports a line for each, so one failing call does not hide those after it.
            const std::vector<Outcome> outcomes = ParseOutcomes(Call(group, {receivers[kind]}));
            // Without this an empty report would pass, as the loop below would have nothing to
            // check.
            EXPECT_GT(outcomes.size(), 1u);
            for (const Outcome& outcome : outcomes)
            {
                // Stays null both for a call missing from the table and for one whose entry for
                // this kind is null. Either way the null-reference exception is expected below.
                const char* expected = nullptr;
                for (const ReceiverCase& c : cases)
                {
                    if (outcome.call == c.call)
                        expected = c.outcome[kind];
                }
                if (expected == nullptr)
                    EXPECT_TRUE(IsNullReference(outcome.result)) << outcome.call << " gave " << outcome.result;
                else
                    EXPECT_EQ(outcome.result, expected) << outcome.call;
            }
        }
    }

    // The pins are released after TearDown, so the destroyed wrappers outlast the destruction of
    // the remaining objects.
    ~ObjectBindingReliabilityTest() override
    {
        for (uint32_t pin : m_Pins)
            mono_gchandle_free(pin);
    }

private:
    // Instance IDs of the game objects from Node, including those a test has destroyed.
    std::vector<int32_t> m_Made;
    // Garbage collector handles from DestroyedWrapper, one for each wrapper.
    std::vector<uint32_t> m_Pins;
};

// The table holds the calls that accept a missing object or fail in another way. Instantiate, for
// example, raises ArgumentException on null but the null-reference exception on a destroyed
// object. The rows have two entries because the wrong-class kind is skipped.
TEST_F(ObjectBindingReliabilityTest, ObjectCallsOnMissingReceivers)
{
    // Every object is an Object: there is no wrong class here.
    CheckReceivers("ObjectReceiver", nullptr,
                   {
                       {"ToString", {nullptr, "\"null\""}},
                       {"Equals", {nullptr, "True"}},
                       {"o == null", {"True", "True"}},
                       {"bool", {"False", "False"}},
                       {"Instantiate", {"ArgumentException:The thing you want to instantiate is null.", nullptr}},
                       {"InstantiateAt", {"ArgumentException:The prefab you want to instantiate is null.", nullptr}},
                       {"DontDestroyOnLoad", {"ok", "ok"}},
                       {"Destroy", {"ok", "ok"}},
                       {"DestroyDelayed", {"ok", "ok"}},
                   });
}

// The empty table demands the null-reference exception from every call on all three receivers. A
// game object serves as the wrong class, being no component.
TEST_F(ObjectBindingReliabilityTest, ComponentCallsOnMissingAndWrongClassReceivers)
{
    CheckReceivers("ComponentReceiver", GetManagedWrapper(&Node("NotAComponent")), {});
}

// A Transform is a component and not a game object, which makes its wrapper the wrong class for
// this group.
TEST_F(ObjectBindingReliabilityTest, GameObjectCallsOnMissingAndWrongClassReceivers)
{
    GameObject& owner = Node("TransformOwner");
    CheckReceivers("GameObjectReceiver", GetManagedWrapper(FindComponent<Transform>(owner)), {});
}

// A Transform is a component but no behaviour, so one wrapper is the wrong class for both groups.
TEST_F(ObjectBindingReliabilityTest, BehaviourCallsOnMissingAndWrongClassReceivers)
{
    GameObject& owner = Node("TransformOwner");
    CheckReceivers("BehaviourReceiver", GetManagedWrapper(FindComponent<Transform>(owner)), {});
    CheckReceivers("MonoBehaviourReceiver", GetManagedWrapper(FindComponent<Transform>(owner)), {});
}

// On live receivers, in the order the script side makes the calls.
const Outcome kArgumentCases[] = {
    // A destroyed source passes the managed null check and the engine raises.
    {"Instantiate(dead)", "NullReferenceException:Object reference not set to an instance of an object."},
    {"InstantiateAt(dead)", "NullReferenceException:Object reference not set to an instance of an object."},
    {"Destroy(null)", "ok"},
    {"Destroy(dead)", "ok"},
    {"DontDestroyOnLoad(null)", "ok"},
    {"DontDestroyOnLoad(dead)", "ok"},
    {"dead == null", "True"},
    {"dead == go", "False"},
    {"go == other", "False"},
    {"go == its transform", "False"},
    {"go.Equals(go)", "True"},
    {"go.Equals(dead)", "False"},
    {"FindObjectsOfType(null)", "null"},
    {"FindObjectsOfType(string)", "null"},
    {"FindObjectOfType(string)", "null"},
    {"set_name(null)", "\"\""},
    {"Find(null)", "null"},
    {"Find(empty)", "null"},
    {"FindWithTag(null)", "OvanaException:Tag:  is not defined!"},
    {"FindGameObjectsWithTag(null)", "OvanaException:Tag:  is not defined!"},
    {"FindGameObjectsWithTag(Nope)", "OvanaException:Tag: Nope is not defined!"},
    {"CompareTag(null)", "OvanaException:Tag:  is not defined!"},
    {"set_tag(null)", "OvanaException:Tag:  is not defined!"},
    {"set_layer(-1)", "0"},
    {"set_layer(32)", "0"},
    {"CreatePrimitive(-1)", "null"},
    {"CreatePrimitive(99)", "null"},
    {"GetComponent(null)", "null"},
    {"GetComponent(string)", "null"},
    {"GetComponent(GameObject)", "null"},
    {"GetComponentByName(null)", "null"},
    {"GetComponentByName(GameObject)", "null"},
    {"GetComponents(null)", "Component[0]"},
    {"GetComponents(string)", "Component[0]"},
    {"GetComponentsInChildren(null)", "Component[0]"},
    {"GetComponentInChildren(null)", "null"},
    {"t.GetComponent(null)", "null"},
    {"AddComponent(null)", "null"},
    {"AddComponent(GameObject)", "null"},
    {"AddComponentWithType(null)", "null"},
    {"AddComponentWithType(string)", "null"},
    {"AddComponentWithType(GameObject)", "null"},
    {"AddComponentWithType(Component)", "null"},
    {"AddComponentWithType(Transform)", "null"},
    {"SendMessage(null)", "ok"},
    {"SendMessage(Take)", "ok"},
    {"SendMessage(Take,text)", "ok"},
    {"SendMessage(Take,dead)", "ok"},
    {"SendMessage(TakeGameObject,dead)", "ok"},
    {"SendMessage(TakeGameObject,t)", "ok"},
    {"SendMessageUpwards(null)", "ok"},
    {"BroadcastMessage(null)", "ok"},
    {"t.SendMessage(null)", "ok"},
    {"t.SendMessageUpwards(null)", "ok"},
    {"SampleAnimation(null)", "ok"},
    {"dead.PlayAnimation", "ok"},
    {"dead.StopAnimation", "ok"},
    {"StartCoroutine(null enumerator)", "NullReferenceException:(null)"},
    {"StartCoroutine(null name)", "NullReferenceException:(null)"},
    {"StartCoroutine(NoSuch)", "null"},
    {"StartCoroutine(Take,text)", "null"},
    {"StopCoroutine(null)", "ok"},
    // Only the destroyed game object reached a receiver, as null; the value
    // of another class and the values the int parameter cannot take did not.
    {"Journal", "\"TakeGameObject null\""},
};

// Runs the argument cases in one script call and then checks two things: the reported results, row
// by row, and the engine's log messages for those calls that return a neutral value and raise
// nothing.
TEST_F(ObjectBindingReliabilityTest, ArgumentsTheEngineCannotUse)
{
    // The name is part of an expected log message, "Can't add component 'Transform' to Receiving
    // because...", so the two have to change together.
    GameObject& gameObject = Node("Receiving");
    MonoBehaviour& script = AddScript(gameObject, "ArgumentReceiver");
    GameObject& other = Node("Other");
    MonoObject* dead = DestroyedWrapper();
    // Capturing starts before the script call, since the messages checked at the end are logged
    // during it.
    LogCapture log;
    // The order is the parameter order of the script method: the live game object, its script
    // instance, the destroyed wrapper, then a second live object for comparisons such as "go ==
    // other".
    const std::vector<Outcome> outcomes = ParseOutcomes(
        Call("Arguments", {GetManagedWrapper(&gameObject), script.GetInstance(), dead, GetManagedWrapper(&other)}));
    // This has to stop the test on a mismatch, because the loop indexes kArgumentCases with the
    // position in the outcomes and would read past its end if there were more of them.
    ASSERT_EQ(outcomes.size(), sizeof(kArgumentCases) / sizeof(kArgumentCases[0]));
    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        // Comparing the call name as well shows when the script side and the table have drifted
        // out of order, which the results alone could hide because many rows are just "ok" or
        // "null".
        EXPECT_EQ(outcomes[i].call, kArgumentCases[i].call);
        EXPECT_EQ(outcomes[i].result, kArgumentCases[i].result) << outcomes[i].call;
    }
    // The neutral results come with the engine's messages.
    for (const char* message :
         {"FindAllObjectsOfType: Invalid Type",
          "FindAllObjectsOfType: The type has to be derived from OvanaEngine.Object. Type is String.",
          "A game object can only be in one layer. The layer needs to be in the range [0...31]",
          "Can't add component because class 'String' doesn't exist!",
          "Can't add component because 'GameObject' is not derived from Component.",
          "Can't add component 'Transform' to Receiving because such a component is already added to the game object!",
          "gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();",
          "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();",
          "Coroutine 'NoSuch' couldn't be started!"})
        EXPECT_TRUE(log.Contains(message)) << message;
}
}
