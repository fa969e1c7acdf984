/*
 * These tests add components to game objects by class ID, by name, by script and through
 * CreateGameObject, then check the order of the component list and the exact error text. A request
 * first brings in the components the class requires, then adds the component itself, and a script
 * is set on its component during that process. Refusals return null with a message in the caller's
 * string, while some failed requirements go to the log instead. Native and script classes share
 * one FakeScripting instance, which supplies script objects and records the order in which scripts
 * are set.
 */
#include <gtest/gtest.h>

#include "ComponentTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using Names = std::vector<std::string>;

class AddComponentTest : public ComponentFixture
{
};

TEST_F(AddComponentTest, RequiredTransformComesFirstAndDuplicatesAreRefused)
{
    GameObject& hero = MakeGameObject("Hero");
    // Only the renderer is asked for; the Transform in front of it comes from its requirements.
    Add(hero, kMeshRendererID);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "MeshRenderer"}));

    std::string error;
    EXPECT_EQ(AddComponentChecked(hero, kMeshRendererID, nullptr, error), nullptr);
    EXPECT_EQ(error, "Can't add component 'MeshRenderer' to Hero because such a component is already added to the "
                     "game object!");
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "MeshRenderer"}));
}

TEST_F(AddComponentTest, RequirementsAreAddedRecursively)
{
    GameObject& hero = MakeGameObject("Hero");
    // One request brings in Camera and, ahead of it, Transform, so each requirement stands before
    // the component that needs it.
    Add(hero, kGUILayerID);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "Camera", "GUILayer"}));
}

TEST_F(AddComponentTest, AllowMultipleClassesMayBeAddedTwice)
{
    GameObject& hero = MakeGameObject("Hero");
    Add(hero, kAudioSourceID);
    Add(hero, kAudioSourceID);
    // The script class derives from the fake class for the native MonoBehaviour. The same script
    // object is then attached twice, which the duplicate check must permit.
    FakeScriptingClass& mover =
        FakeScripting::Get().DefineClass("", "Mover", &FakeScripting::Get().NativeClass(kMonoBehaviourID));
    Object& script = FakeScripting::Get().MakeScript(&mover);
    Add(hero, kMonoBehaviourID, &script);
    Add(hero, kMonoBehaviourID, &script);
    // Transform appears once although several additions follow: a requirement already met is not
    // added again.
    EXPECT_EQ(ComponentClassNames(hero),
              (Names{"Transform", "AudioSource", "AudioSource", "MonoBehaviour", "MonoBehaviour"}));
}

TEST_F(AddComponentTest, AddedComponentIsResetAttachedAndAwoken)
{
    GameObject& hero = MakeGameObject("Hero");
    Component& light = Add(hero, kLightID);
    EXPECT_EQ(light.GetGameObjectPtr(), &hero);
    // Attached to an active game object (8), then awoken after the reset (4).
    EXPECT_EQ(TestEventsStartingWith("awake Hero Light"), (Names{"awake Hero Light 8", "awake Hero Light 4"}));
    EXPECT_TRUE(static_cast<Behaviour&>(light).IsAddedToManager());
}

// One row for a class that cannot be added: its ID and the complete message expected in the
// caller's error string.
struct RefusalCase
{
    int classID;
    const char* error;
};

TEST_F(AddComponentTest, RefusalsLeaveTheGameObjectUnchanged)
{
    // Material and GameObject are known classes but not components, so they are named in the
    // message. For 9999 no class exists to supply a name, so the number itself is printed.
    // Collider is a component, but abstract.
    const RefusalCase cases[] = {
        {kMaterialID, "Can't add component because 'Material' is not derived from Component."},
        {GameObject::kClassID, "Can't add component because 'GameObject' is not derived from Component."},
        {9999, "Can't add component because class '9999' doesn't exist!"},
        {kColliderID, "Cannot add component of type 'Collider' because it is abstract. Add component of type that is "
                      "derived from 'Collider' instead."},
    };
    for (const RefusalCase& testCase : cases)
    {
        // Each row gets a new game object holding only a Transform, so both an extra and a lost
        // component would show in the list.
        GameObject& hero = MakeGameObject("Hero");
        Add(hero, kTransformID);
        std::string error;
        EXPECT_EQ(AddComponentChecked(hero, testCase.classID, nullptr, error), nullptr);
        EXPECT_EQ(error, testCase.error);
        EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform"}));
    }
}

TEST_F(AddComponentTest, RequirementsAddedBeforeALaterRefusalStay)
{
    GameObject& hero = MakeGameObject("Hero");
    std::string error;
    // The hero starts empty, and Transform is added for Renderer before the abstract class is
    // refused. Nothing is rolled back, so a null result does not prove that the game object is
    // unchanged.
    EXPECT_EQ(AddComponentChecked(hero, kRendererID, nullptr, error), nullptr);
    EXPECT_EQ(error, "Cannot add component of type 'Renderer' because it is abstract. Add component of type that is "
                     "derived from 'Renderer' instead.");
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform"}));
}

TEST_F(AddComponentTest, GeneratedPrefabIsRefused)
{
    GameObject& prefab = MakeGameObject("Prefab");
    // The hide flag value 8 and persistence are set together here, and in that state even a
    // Transform, which the object does not yet have, is refused.
    prefab.SetHideFlags(8);
    prefab.SetIsPersistent(true);
    std::string error;
    EXPECT_EQ(AddComponentChecked(prefab, kTransformID, nullptr, error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Transform' to Prefab because the game object is a generated prefab and can "
                     "only be modified through an AssetPostprocessor.");
    prefab.SetIsPersistent(false);
}

TEST_F(AddComponentTest, FailedRequirementIsLoggedAndTheCallerErrorStaysEmpty)
{
    LogCapture log;
    GameObject& hero = MakeGameObject("Hero");
    // The old text shows that the call clears the string itself, so a caller cannot mistake an
    // earlier message for a new one.
    std::string error = "stale";
    // The filter can work with either of two audio components, so none is picked on the caller's
    // behalf. The advice goes to the log, and the caller sees null with an empty error, so success
    // must be judged by the returned pointer.
    EXPECT_EQ(AddComponentChecked(hero, kAudioLowPassFilterID, nullptr, error), nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(log.Count("Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to "
                        "the game object 'Hero' first."),
              1);
    // Not even a Transform has been left behind by the failed attempt.
    EXPECT_EQ(hero.GetComponentCount(), 0);
}

TEST_F(AddComponentTest, ByName)
{
    GameObject& hero = MakeGameObject("Hero");
    std::string error;
    // A name with a namespace prefix is accepted, and the prefix is dropped: further down, the
    // message for the unknown class prints just 'Nothing'.
    Component* body = AddComponentByName(hero, "OvanaEngine.Rigidbody", error);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetClassIDVirtual(), kRigidbodyID);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "Rigidbody"}));

    EXPECT_EQ(AddComponentByName(hero, "GameObject", error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'GameObject' is not derived from Component.");
    EXPECT_EQ(AddComponentByName(hero, "OvanaEngine.Nothing", error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'Nothing' doesn't exist!");
    // A null name is handled as an empty one, so it ends in the ordinary message for an unknown
    // class instead of a crash.
    EXPECT_EQ(AddComponentByName(hero, nullptr, error), nullptr);
    EXPECT_EQ(error, "Can't add component because class '' doesn't exist!");

    // The class lives in the namespace Game but is looked up below by its bare name. The lookup
    // must also find the script object made for it, as the instance ID comparison at the end
    // shows.
    FakeScriptingClass& mover =
        FakeScripting::Get().DefineClass("Game", "Mover", &FakeScripting::Get().NativeClass(kMonoBehaviourID));
    Object& script = FakeScripting::Get().MakeScript(&mover);
    Component* moverComponent = AddComponentByName(hero, "Mover", error);
    ASSERT_NE(moverComponent, nullptr) << error;
    EXPECT_EQ(static_cast<TestMonoBehaviour*>(moverComponent)->script.GetInstanceID(), script.GetInstanceID());
}

TEST_F(AddComponentTest, CreateGameObjectAddsTheListedComponentsInOrder)
{
    LogCapture log;
    // The names form a list ended by nullptr. An unknown name is logged and skipped, and the names
    // after it are still added.
    GameObject& hero = CreateGameObject("Hero", "MeshRenderer", "Nothing", "AudioSource", nullptr);
    EXPECT_TRUE(hero.IsActive());
    EXPECT_STREQ(hero.GetName(), "Hero");
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "MeshRenderer", "AudioSource"}));
    EXPECT_EQ(log.Count("Can't add component because class 'Nothing' doesn't exist!"), 1);

    GameObject& empty = CreateGameObject("Empty", nullptr);
    // With no names listed there is no implicit Transform either.
    EXPECT_EQ(empty.GetComponentCount(), 0);
    // An object created at run time carries a negative instance ID.
    EXPECT_LT(empty.GetInstanceID(), 0);
}

// ---- Script components ----------------------------------------------------------------------
class AddScriptTest : public ComponentFixture
{
protected:
    FakeScripting& scripting = FakeScripting::Get();
    FakeScriptingClass& MonoBehaviourClass() { return scripting.NativeClass(kMonoBehaviourID); }
};

// One row for a script that must be refused. isInterface and isGeneric are set on the class,
// classState and isEditorScript are passed to MakeScript, and hasClass = false makes a script
// without any class.
struct ScriptRefusalCase
{
    int classState;
    bool isEditorScript;
    bool isInterface;
    bool hasClass;
    bool isGeneric;
    const char* error;
};

TEST_F(AddScriptTest, InvalidScriptsAreRefused)
{
    // The rows also fix which check wins. State 4 reports the file name even for an editor script,
    // and an editor script in state -1 gets the folder message, not the one about compilation.
    // State 5 is split by isInterface into interface and abstract. With state 0 the class itself
    // is examined, for being absent or generic.
    const ScriptRefusalCase cases[] = {
        {4, false, false, true, false,
         "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in the "
         "script!"},
        {4, true, false, true, false,
         "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in the "
         "script!"},
        {-1, true, false, true, false,
         "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to be outside "
         "the 'Editor' folder."},
        {5, false, true, true, false, "Can't add script behaviour Mover. The script can't be an interface!"},
        {5, false, false, true, false, "Can't add script behaviour Mover. The script class can't be abstract!"},
        {-1, false, false, true, false,
         "Script Mover has not finished compilation yet. Please wait until compilation of the script has finished and "
         "try again."},
        {7, false, false, true, false,
         "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"},
        {0, false, false, false, false,
         "Can't add script behaviour 'Orphan'. The script needs to derive from MonoBehaviour!"},
        {0, false, false, true, true, "Can't add script behaviour 'Mover'. Generic MonoBehaviours are not supported."},
    };
    for (const ScriptRefusalCase& testCase : cases)
    {
        FakeScriptingClass& mover = scripting.DefineClass("", "Mover", &MonoBehaviourClass());
        mover.isInterface = testCase.isInterface;
        mover.isGeneric = testCase.isGeneric;
        Object& script =
            scripting.MakeScript(testCase.hasClass ? &mover : nullptr, testCase.classState, testCase.isEditorScript);
        GameObject& hero = MakeGameObject("Hero");
        std::string error;
        EXPECT_EQ(AddComponentChecked(hero, kMonoBehaviourID, &script, error), nullptr);
        EXPECT_EQ(error, testCase.error);
        // The script is rejected before any requirement is added, so the object stays empty.
        EXPECT_EQ(hero.GetComponentCount(), 0);
    }
}

TEST_F(AddScriptTest, MissingScriptIsRefused)
{
    GameObject& hero = MakeGameObject("Hero");
    std::string error;
    EXPECT_EQ(AddComponentChecked(hero, kMonoBehaviourID, nullptr, error), nullptr);
    EXPECT_EQ(error, "Can't add script behaviour because the script couldn't be found.");
}

TEST_F(AddScriptTest, ScriptRequirementsComeFirst)
{
    FakeScriptingClass& helper = scripting.DefineClass("Game", "Helper", &MonoBehaviourClass());
    // Helper gets a script object, while NoScriptForMe is left without one on purpose.
    scripting.MakeScript(&helper);
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &MonoBehaviourClass());
    FakeScriptingClass& unscripted = scripting.DefineClass("Game", "NoScriptForMe", &MonoBehaviourClass());
    // The list mixes a native class, a scripted class, a class with no script and a null entry.
    // The last two are passed over without stopping the addition.
    mover.requiredComponents = {&scripting.NativeClass(kRigidbodyID), &helper, &unscripted, nullptr};
    Object& script = scripting.MakeScript(&mover);

    GameObject& hero = MakeGameObject("Hero");
    TestMonoBehaviour& added = AddAs<TestMonoBehaviour>(hero, kMonoBehaviourID, &script);
    // Transform comes in through Rigidbody. Index 2 is the Helper and index 3 the Mover, which
    // matches the order of the recorded script calls.
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "Rigidbody", "MonoBehaviour", "MonoBehaviour"}));
    EXPECT_EQ(&hero.GetComponentAtIndex(3), &added);
    EXPECT_EQ(scripting.setScriptCalls, (Names{"Helper", "Mover"}));

    // What is there already is not added again.
    TestMonoBehaviour& second = AddAs<TestMonoBehaviour>(hero, kMonoBehaviourID, &script);
    // Four components plus one: the second Mover finds its Rigidbody and Helper in place, so only
    // the Mover itself is new.
    EXPECT_EQ(hero.GetComponentCount(), 5);
    EXPECT_EQ(&hero.GetComponentAtIndex(4), &second);
}

TEST_F(AddScriptTest, AbstractScriptRequirementIsLoggedAndTheScriptStillAdded)
{
    LogCapture log;
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &MonoBehaviourClass());
    // Collider is abstract, so nothing can be created for it, and the log lists the concrete
    // classes to choose from. Unlike the native audio filter, a script with an unmet requirement
    // is still added, here as the sole component.
    mover.requiredComponents = {&scripting.NativeClass(kColliderID)};
    Object& script = scripting.MakeScript(&mover);
    GameObject& hero = MakeGameObject("Hero");
    Add(hero, kMonoBehaviourID, &script);
    EXPECT_EQ(log.Count("Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' or "
                        "'SphereCollider' or 'CapsuleCollider' to the game object 'Hero' first."),
              1);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"MonoBehaviour"}));
}

TEST_F(AddScriptTest, ScriptThatDestroysItselfWhileBeingSetGivesNull)
{
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &MonoBehaviourClass());
    Object& script = scripting.MakeScript(&mover);
    // The hook runs while the script is being set, before the add call returns. The component is
    // gone by then, so the call has to notice this and return null instead of a dangling pointer.
    // The error stays empty because nothing was refused.
    scripting.onSetScript = [](Component& component) { DestroyObjectChecked(&component, false); };
    GameObject& hero = MakeGameObject("Hero");
    std::string error;
    EXPECT_EQ(AddComponentChecked(hero, kMonoBehaviourID, &script, error), nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(hero.GetComponentCount(), 0);
}
}
