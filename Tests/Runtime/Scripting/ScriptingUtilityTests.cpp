// The object model as scripts see it: the object, component and game-object
// bindings over the scripting utilities, called from the test assembly
// (OvanaTests.ObjectModel) with frames driven by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/Behaviour.h"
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
// Calls static methods of the managed ObjectModel class and compares the text they return, while
// most of the native objects are built here. Node records what it makes, and TearDown destroys it
// before the base fixture closes down. Objects made in other ways must be destroyed by the test
// itself.
class ScriptingUtilityTest : public ScriptComponentTest
{
protected:
    // The method is looked up by name and number of arguments. Each argument is a raw pointer as
    // Mono wants it: the object itself for a reference type, the address of the value for a value
    // type such as bool or float. A managed exception fails the test and is not passed on.
    static MonoObject* Invoke(const char* method, std::vector<void*> arguments = {})
    {
        MonoMethod* found = mono_class_get_method_from_name(GetTestClass("ObjectModel"), method,
                                                            static_cast<int>(arguments.size()));
        EXPECT_NE(found, nullptr) << method;
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.data(), &thrown);
        EXPECT_EQ(thrown, nullptr) << method;
        return result;
    }
    // The managed method must return a string, since the result is cast without a check.
    static std::string Text(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(Invoke(method, arguments)));
    }

    // A game object with a Transform, optionally under a parent.
    GameObject& Node(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        // Kept as an ID and not as a pointer, because a test may destroy the object before
        // TearDown.
        m_Made.push_back(gameObject.GetInstanceID());
        if (parent != nullptr)
            FindComponent<Transform>(gameObject)->SetParent(FindComponent<Transform>(*parent));
        return gameObject;
    }
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        std::string error;
        // A script made earlier for the class is used again; a new one is made only when there is
        // none.
        MonoScript* script = GetTestMonoManager().GetScriptForClass(GetTestClass(className));
        if (script == nullptr)
            script = CreateMonoScriptForClass(GetTestClass(className));
        Component* added = AddComponentChecked(gameObject, kMonoBehaviourClassID, script, error);
        EXPECT_NE(added, nullptr) << error;
        return *static_cast<MonoBehaviour*>(added);
    }
    static MonoObject* Wrapper(Object& object) { return GetManagedWrapper(&object); }
    // Gives the reflection object of a class, for managed methods that take a System.Type.
    static MonoObject* ScriptingTypeOf(const char* className)
    {
        return reinterpret_cast<MonoObject*>(
            mono_type_get_object(mono_domain_get(), mono_class_get_type(GetTestClass(className))));
    }
    static MonoObject* Name(const char* text) { return reinterpret_cast<MonoObject*>(CreateScriptingString(text)); }

    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        // The managed receiver calls this function by its full name, so it has to be registered
        // before a test sends that receiver a message.
        mono_add_internal_call("OvanaTests.DestroyingReceiver::DestroyOwnGameObject",
                               reinterpret_cast<const void*>(&DestroyOwnGameObject));
        InstallDelayedObjectDestruction();
    }
    void TearDown() override
    {
        // An ID whose object is already gone resolves to null, so objects that a test destroyed
        // itself need no separate bookkeeping.
        for (int32_t id : m_Made)
            DestroyObjectChecked(static_cast<GameObject*>(PPtr<GameObject>(id)));
        ScriptComponentTest::TearDown();
    }

private:
    std::vector<int32_t> m_Made;
};

TEST_F(ScriptingUtilityTest, DestroyedAndLiveWrappers)
{
    GameObject& live = Node("Live");
    EXPECT_EQ(Text("Describe", {Wrapper(live)}), "0100 Live (OvanaEngine.GameObject) Live");
    MonoBehaviour& script = AddScript(live, "ReceiverA");
    EXPECT_EQ(Text("Describe", {script.GetInstance()}), "0100 Live (OvanaTests.ReceiverA) Live");

    GameObject& doomed = Node("Doomed");
    // Fetched before the destruction, because the managed object outlives its native one and
    // scripts may go on holding it.
    MonoObject* wrapper = Wrapper(doomed);
    DestroyObjectChecked(&doomed);
    // Against the live object, the flags go from 0100 to 1001, the description becomes null, and
    // the last part shows an exception in place of the name.
    EXPECT_EQ(Text("Describe", {wrapper}), "1001 null NullReferenceException:Object reference not set to an instance of an object.");
}

TEST_F(ScriptingUtilityTest, FindObjectsOfTypeListsNewestRunTimeObjectsFirstThenLoadedOnesAndSkipsInactive)
{
    Node("FindFirst");
    Node("FindSecond");
    Node("FindInactive").Deactivate(0);
    // Scene objects loaded from a level (positive IDs) follow in load order.
    GameObject* loaded[2];
    // The first pass makes ID 910000 and the second 909998. The smaller ID is expected first
    // although it is made later, so the order follows the IDs and not the moment of creation.
    for (int i = 0; i < 2; ++i)
    {
        loaded[i] = static_cast<GameObject*>(
            CreateObjectFromClassID(kGameObjectClassID, 910000 - 2 * i, kMemBaseObject, kCreateAndRegister));
        // The object comes bare from CreateObjectFromClassID, so resetting, naming and activating
        // are done by hand. Left inactive, it would be skipped by the search.
        loaded[i]->Reset();
        loaded[i]->SetName(i == 0 ? "FindLoadedLater" : "FindLoadedEarlier");
        loaded[i]->Activate();
    }
    // Objects from a file, and those not to be saved, are no scene objects.
    Node("FindPersistent").SetIsPersistent(true);
    Node("FindUnsaved").SetHideFlags(4);
    EXPECT_EQ(Text("FindGameObjects", {Name("Find")}),
              "GameObject FindSecond,FindFirst,FindLoadedEarlier,FindLoadedLater");
    // These two are not in m_Made, and left alive they would turn up in later searches.
    for (GameObject* gameObject : loaded)
        DestroyObjectChecked(gameObject);

    LogCapture log;
    // A type that is not an engine object gives null and a log message, not an exception.
    EXPECT_EQ(Text("FindStrings"), "null");
    EXPECT_TRUE(log.Contains(
        "FindAllObjectsOfType: The type has to be derived from OvanaEngine.Object. Type is String."));
}

TEST_F(ScriptingUtilityTest, FindObjectsOfTypeKeepsScriptsOfTheTypeAndScriptObjectsWithoutGameObject)
{
    GameObject& gameObject = Node("Scripted");
    AddScript(gameObject, "ReceiverA");
    AddScript(gameObject, "DerivedReceiver");
    AddScript(gameObject, "ReceiverB");
    // This script has the right type but sits on an inactive object, so it must be missing from
    // the result.
    AddScript(Node("ScriptedInactive"), "ReceiverA").GetGameObject().Deactivate(0);
    // A derived class counts as ReceiverA, the unrelated ReceiverB does not, and the newest comes
    // first.
    EXPECT_EQ(Text("FindOfType", {ScriptingTypeOf("ReceiverA")}), "DerivedReceiver,ReceiverA");

    CreateMonoScriptForClass(GetTestClass("DataAsset"));
    LogCapture log; // the warning of new on a script object class
    MonoObject* asset = Invoke("NewDataAsset");
    EXPECT_EQ(Text("FindOfType", {ScriptingTypeOf("DataAsset")}), "DataAsset");
    // The asset has no game object and is unknown to m_Made, so it is destroyed here by way of its
    // wrapper.
    DestroyObjectChecked(TryGetNativeFromManaged<Object>(asset));
}

TEST_F(ScriptingUtilityTest, ComponentSearchesByTypeAndName)
{
    GameObject& gameObject = Node("Searched");
    // No other script on this object fits ReceiverA, so a search for ReceiverA that succeeds
    // proves the match by subclass.
    AddScript(gameObject, "DerivedReceiver");
    AddScript(gameObject, "ReceiverB");
    // Transform matches exactly; a script type matches its subclasses; the
    // plain array is of Component, the generic one of the type; a type with
    // no native class and no script finds nothing.
    EXPECT_EQ(Text("Searches", {Wrapper(gameObject)}),
              "Transform DerivedReceiver Component[]:1 ReceiverA[] ReceiverB null");
}

TEST_F(ScriptingUtilityTest, TheRendererBaseClassFindsAMeshRenderer)
{
    // Node adds a Transform only, so this object is made directly. TearDown does not know it, and
    // the test destroys it by its ID at the end.
    GameObject& gameObject = CreateGameObject("Drawn", "Transform", "MeshRenderer", nullptr);
    const int32_t id = gameObject.GetInstanceID();
    EXPECT_EQ(Text("Renderers", {Wrapper(gameObject)}), "MeshRenderer MeshRenderer MeshRenderer MeshRenderer 1 MeshRenderer");
    DestroyObjectChecked(static_cast<GameObject*>(PPtr<GameObject>(id)));
}

TEST_F(ScriptingUtilityTest, GetComponentInChildrenSkipsAnInactiveObjectsOwn)
{
    GameObject& parent = Node("Parent");
    AddScript(parent, "ReceiverA");
    GameObject& child = Node("Child", &parent);
    AddScript(child, "ReceiverA");
    EXPECT_EQ(Text("InChildren", {Wrapper(parent)}), "Parent");
    // The child's own flag stays set, but with its parent off it is inactive in the hierarchy as
    // well, so neither script may be found.
    parent.Deactivate(0);
    EXPECT_EQ(Text("InChildren", {Wrapper(parent)}), "null");
}

TEST_F(ScriptingUtilityTest, OwnActivityAndActivityInTheHierarchy)
{
    GameObject& parent = Node("ActiveParent");
    GameObject& child = Node("ActiveChild", &parent);
    // The first digit is the object's own flag, and the other two follow the hierarchy: with only
    // the parent off, 111 becomes 100.
    EXPECT_EQ(Text("Activity", {Wrapper(child)}), "111");
    parent.Deactivate(0);
    EXPECT_EQ(Text("Activity", {Wrapper(child)}), "100");
    // Inactive through its parent only: the own flag goes, and stays gone
    // when the parent comes back.
    MonoBoolean off = 0;
    MonoBoolean on = 1;
    // Boolean parameters go in as the address of a MonoBoolean, which has to stay alive during the
    // call.
    Invoke("SetActive", {Wrapper(child), &off});
    EXPECT_EQ(Text("Activity", {Wrapper(child)}), "000");
    Invoke("SetActive", {Wrapper(parent), &on});
    EXPECT_EQ(Text("Activity", {Wrapper(child)}), "000");
    Invoke("SetActive", {Wrapper(child), &on});
    // Setting the same state a second time must change nothing.
    Invoke("SetActive", {Wrapper(child), &on});
    EXPECT_EQ(Text("Activity", {Wrapper(child)}), "111");
}

TEST_F(ScriptingUtilityTest, TagsByNameFromScript)
{
    // The tag names have to be registered before a script can use them.
    RegisterDefaultTagsAndLayerMasks();
    GameObject& tagged = Node("Tagged");
    GameObject& plain = Node("Plain");
    EXPECT_EQ(Text("Tags", {Wrapper(tagged), Wrapper(plain)}), "Player 10 GameObject:Tagged GameObject Untagged");
}

TEST_F(ScriptingUtilityTest, GameObjectsMadeFromScript)
{
    EXPECT_EQ(Text("Created"), "Transform,ReceiverA,ReceiverB New Game Object Transform");
}

TEST_F(ScriptingUtilityTest, MessagesReachDisabledScriptsOnActiveObjectsOnly)
{
    GameObject& gameObject = Node("Target");
    // Being disabled does not keep a script from receiving messages; only the inactive object
    // further down does.
    AddScript(gameObject, "ReceiverA").SetEnabled(false);
    Invoke("Send", {Wrapper(gameObject), Name("Ping")});
    EXPECT_EQ(Journal(), "Ping Target");
    Invoke("Send", {Wrapper(gameObject), Name("NoSuchMethod")});
    // An unknown method is passed over without an exception, and the ping noted before is no
    // longer in the journal.
    EXPECT_EQ(Journal(), "");
    gameObject.Deactivate(0);
    Invoke("Send", {Wrapper(gameObject), Name("Ping")});
    EXPECT_EQ(Journal(), "");
}

TEST_F(ScriptingUtilityTest, BroadcastIsDepthFirstAndUpwardsNearestFirst)
{
    // Root has the children First and Second, and Deep hangs below First. Depth first therefore
    // reaches Deep before Second, while the way up from Deep passes First and Root but not Second.
    GameObject& root = Node("Root");
    GameObject& first = Node("First", &root);
    GameObject& deep = Node("Deep", &first);
    GameObject& second = Node("Second", &root);
    for (GameObject* g : {&root, &first, &deep, &second})
        AddScript(*g, "ReceiverA");
    Invoke("Broadcast", {Wrapper(root), Name("Ping")});
    EXPECT_EQ(Journal(), "Ping Root Ping First Ping Deep Ping Second");
    Invoke("Upwards", {Wrapper(deep), Name("Ping")});
    EXPECT_EQ(Journal(), "Ping Deep Ping First Ping Root");
}

TEST_F(ScriptingUtilityTest, MessageStopsWhenAReceiverDestroysTheGameObject)
{
    GameObject& gameObject = Node("SelfDestroying");
    // Added first, so it gets the message first. Once it has destroyed the game object, ReceiverB
    // must not be called, which is why the journal holds one entry.
    AddScript(gameObject, "DestroyingReceiver");
    AddScript(gameObject, "ReceiverB");
    Invoke("Send", {Wrapper(gameObject), Name("Ping")});
    EXPECT_EQ(Journal(), "Destroying");
}

TEST_F(ScriptingUtilityTest, DestroyNowDisablesTheDirectChildrensBehavioursOnly)
{
    GameObject& root = Node("DestroyRoot");
    GameObject& child = Node("DestroyChild", &root);
    GameObject& grandchild = Node("DestroyGrandchild", &child);
    MonoBehaviour& own = AddScript(root, "ReceiverA");
    MonoBehaviour& childs = AddScript(child, "ReceiverA");
    MonoBehaviour& grandchilds = AddScript(grandchild, "ReceiverA");
    // A delay of zero, passed by address. The objects live on until the frame is run, so their
    // enabled states can still be read right after the call.
    float now = 0.0f;
    Invoke("Destroy", {Wrapper(root), &now});
    EXPECT_FALSE(own.GetEnabled());
    EXPECT_FALSE(childs.GetEnabled());
    // Only the root and its direct children are switched off at once; the grandchild is one level
    // further down and keeps its state.
    EXPECT_TRUE(grandchilds.GetEnabled());
    // Read before the frame, since the reference no longer points to a live object afterwards.
    const int32_t rootID = root.GetInstanceID();
    // The destruction asked for above is carried out in here.
    RunFrame();
    EXPECT_EQ(static_cast<GameObject*>(PPtr<GameObject>(rootID)), nullptr);
    Invoke("Destroy", {nullptr, &now}); // nothing happens
}

TEST_F(ScriptingUtilityTest, FailuresRaiseTheirMessages)
{
    GameObject& gameObject = Node("Failing");
    MonoBehaviour& behaviour = AddScript(gameObject, "ReceiverA");
    // AddComponentChecked needs a game object, so a component without one is created directly and
    // reset by hand.
    Component* detached =
        static_cast<Component*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    detached->Reset();
    // No tag is registered under this number, so reading the tag by name has to fail.
    gameObject.SetTag(31999);
    // One call gathers all the failures: bars separate the attempts, an exception shows as its
    // type and message, and a search without a result as null.
    EXPECT_EQ(Text("Failures", {Wrapper(*detached), Wrapper(gameObject), behaviour.GetInstance()}),
              "OvanaException:The component is not attached to any game object!|null|"
              "OvanaException:GameObject has undefined tag!|OvanaException:Tag: Nope is not defined!|"
              "nullnullnullnullnullnull|NullReferenceException:(null)|NullReferenceException:(null)");
    // No game object owns this component and m_Made does not list it, so nothing else would
    // destroy it.
    DestroyEngineObject(detached);
}

TEST_F(ScriptingUtilityTest, RequiredComponentsOfScriptClasses)
{
    // The first answer has three entries, the unused ones null; the second has two and no padding;
    // the last is null as a whole.
    EXPECT_EQ(Text("Required"), "3:Transform,null,null 2:Camera,Transform null");
}

TEST_F(ScriptingUtilityTest, LibraryClassesOfTheObjectModel)
{
    // Two attributes on a direct subclass: only the non-null types.
    EXPECT_EQ(Text("Attributes"), "2:Camera,Transform 110 text,None");
    EXPECT_EQ(Text("TrackedReferences"), "1101101010 3456789A");
    // The first exception carries a default message and the other two the text m, while the code
    // is the same for all three.
    EXPECT_EQ(Text("Exceptions"),
              "80004003:An Ovana runtime error occurred!,80004003:m,80004003:m");
}

TEST_F(ScriptingUtilityTest, NewOnAScriptableObjectClassWarnsAndWorks)
{
    CreateMonoScriptForClass(GetTestClass("DataAsset"));
    LogCapture log;
    EXPECT_EQ(Text("NewScriptableObject"), "1 7 1  (OvanaTests.DataAsset)");
    // The message names the class twice, with its namespace at the start and without it after the
    // word new.
    EXPECT_TRUE(log.Contains("OvanaTests.DataAsset must be instantiated using the ScriptableObject.CreateInstance "
                             "method instead of new DataAsset."));
}
}
