/*
 * Checks what destroying and unloading do to components, game objects, hierarchies and other
 * objects: which requests are refused and with which message, in what order callbacks run, and
 * what survives. A test builds a small scene with the fixture, triggers the destruction, then
 * compares captured log messages, recorded events and live instance IDs. IDs of objects that are
 * expected to go are read beforehand, since the references to them dangle afterwards. Hooks on the
 * doubles let a test ask for another destruction from inside a running deactivation or
 * will-destroy pass.
 */
#include <gtest/gtest.h>

#include "ComponentTestEnvironment.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using Names = std::vector<std::string>;

// Expected both for a script whose destruction callbacks have already run and for a request made
// from inside a will-destroy callback.
const char kMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

class DestroyObjectTest : public ComponentFixture
{
protected:
    // One instance serves the whole process. TearDown resets it, so classes and scripts defined by
    // one test do not reach the next.
    FakeScripting& scripting = FakeScripting::Get();
};

// ---- Removing components --------------------------------------------------------------------
TEST_F(DestroyObjectTest, TransformCannotBeRemoved)
{
    LogCapture log;
    GameObject& hero = MakeGameObject("Hero");
    Transform& transform = AddAs<Transform>(hero, kTransformID);
    DestroyObjectChecked(&transform, false);
    EXPECT_EQ(log.Count("Can't destroy Transform component. If you want to destroy the game object please call "
                        "'Destroy' on the game object instead. Destroying the transform component is not allowed."),
              1);
    // The refusal must leave the game object as it was, with the same transform still found on it.
    EXPECT_EQ(GetTransform(hero), &transform);
}

TEST_F(DestroyObjectTest, RequiredComponentCannotBeRemovedUnlessForced)
{
    LogCapture log;
    GameObject& hero = MakeGameObject("Hero");
    // Adding to a bare game object also brings in what the class requires: a Transform, then the
    // Camera, then the GUILayer itself. That puts the camera at index 1. FlareLayer needs a camera
    // too, but finds this one and adds no second.
    Add(hero, kGUILayerID);
    Add(hero, kFlareLayerID);
    Component& camera = hero.GetComponentAtIndex(1);
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(camera, error));
    // One message names both dependants, in list order, instead of stopping at the first.
    EXPECT_EQ(error, "Can't remove Camera because GUILayer, FlareLayer depends on it");
    DestroyObjectChecked(&camera, false);
    EXPECT_EQ(log.Count("Can't remove Camera because GUILayer, FlareLayer depends on it"), 1);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "Camera", "GUILayer", "FlareLayer"}));

    // Forcing skips the dependency check. The two dependants stay behind without their camera;
    // they are not removed along with it.
    DestroyObjectChecked(&camera, true);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "GUILayer", "FlareLayer"}));
}

TEST_F(DestroyObjectTest, ScriptRequirementBlocksRemovalOfTheOnlyComponentOfItsKind)
{
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &scripting.NativeClass(kMonoBehaviourID));
    // The requirement comes from the script's class, not from the native class of the component,
    // so the check has to go through the script to find it.
    mover.requiredComponents = {&scripting.NativeClass(kRigidbodyID)};
    Object& script = scripting.MakeScript(&mover);
    GameObject& hero = MakeGameObject("Hero");
    // The required Rigidbody is added ahead of the script, which gives Transform, Rigidbody,
    // MonoBehaviour and puts the body at index 1.
    Add(hero, kMonoBehaviourID, &script);
    Component& body = hero.GetComponentAtIndex(1);
    ASSERT_EQ(body.GetClassIDVirtual(), kRigidbodyID);

    std::string error;
    EXPECT_FALSE(CanRemoveComponent(body, error));
    EXPECT_EQ(error, "Can't remove Rigidbody because Mover (Script) depends on it");

    // A second one of the same kind may go.
    Component& second =
        *static_cast<Component*>(CreateObjectFromClassID(kRigidbodyID, 0, kMemBaseObject, kCreateAndRegister));
    // Appended directly, so the list becomes Transform, Rigidbody, MonoBehaviour, Rigidbody. The
    // requirement is for a component of that kind, not for one particular instance, so either body
    // can now go.
    hero.AddComponentInternal(&second);
    EXPECT_TRUE(CanRemoveComponent(body, error));
    // The string still held the message of the refused check above, so a successful check has to
    // empty it.
    EXPECT_EQ(error, "");
    const int32_t bodyID = body.GetInstanceID();
    DestroyObjectChecked(&body, false);
    EXPECT_FALSE(IsAlive(bodyID));
    // The remaining Rigidbody is the one appended last, which is why it now follows the script.
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "MonoBehaviour", "Rigidbody"}));
}

TEST_F(DestroyObjectTest, ComponentOutsideItsGameObjectCannotBeRemoved)
{
    GameObject& hero = MakeGameObject("Hero");
    Component& stray =
        *static_cast<Component*>(CreateObjectFromClassID(kLightID, 0, kMemBaseObject, kCreateAndRegister));
    // Only one side of the link is made: the light points to the game object, but the game
    // object's list has no entry for it.
    stray.SetGameObjectInternal(&hero);
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(stray, error));
    // The refusal carries no text, because no other component depends on the light; it is simply
    // not in the list.
    EXPECT_EQ(error, "");

    // Forced, it still goes, with the internal-failure message.
    LogCapture log;
    const int32_t strayID = stray.GetInstanceID();
    DestroyObjectChecked(&stray, true);
    EXPECT_EQ(log.Count("Component Removing internal failure"), 1);
    EXPECT_FALSE(IsAlive(strayID));
}

TEST_F(DestroyObjectTest, ComponentIsDeactivatedToldAndRemoved)
{
    GameObject& hero = MakeGameObject("Hero");
    Component& light = Add(hero, kLightID);
    // Adding the light recorded its awake. Clearing here leaves only the events of the destruction
    // to compare.
    TestEvents().clear();
    const int32_t lightID = light.GetInstanceID();
    DestroyObjectChecked(&light, false);
    EXPECT_FALSE(IsAlive(lightID));
    // A component destroyed on its own is deactivated with operation 2, against 3 when its whole
    // game object goes (see the hierarchy test). The last event shows "-" for the game object's
    // name because the light has already left its game object when its destructor runs.
    EXPECT_EQ(TestEvents(), (Names{"deactivate Hero Light 2", "willDestroy Hero Light 0", "destroyed - Light 0"}));
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform"}));
}

TEST_F(DestroyObjectTest, ComponentThatDestroysItselfWhileDeactivatedIsNotDestroyedTwice)
{
    GameObject& hero = MakeGameObject("Hero");
    auto& light = AddAs<TestComponent<kLightID, TestBehaviourBase>>(hero, kLightID);
    // The nested call can deactivate the light again and so re-enter the hook; the flag stops that
    // from going on without end. Being static, it needs no capture and stays valid once the light,
    // which owns the hook, is gone. It also keeps its value between runs in one process, hence the
    // separate reset.
    static bool fired;
    fired = false;
    light.onDeactivate = [](Component& component)
    {
        if (fired)
            return;
        fired = true;
        DestroyObjectChecked(&component, false);
    };
    const int32_t lightID = light.GetInstanceID();
    DestroyObjectChecked(&light, false);
    EXPECT_FALSE(IsAlive(lightID));
    // Two calls asked for the destruction, the outer one and the one in the hook, yet the
    // destructor may run only once. The outer call therefore has to notice that its component went
    // during the deactivation.
    EXPECT_EQ(TestEventsStartingWith("destroyed").size(), 1u);
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform"}));
}

TEST_F(DestroyObjectTest, ComponentWithoutGameObjectIsToldAndDestroyed)
{
    Component& lonely =
        *static_cast<Component*>(CreateObjectFromClassID(kLightID, 0, kMemBaseObject, kCreateAndRegister));
    const int32_t id = lonely.GetInstanceID();
    DestroyObjectChecked(&lonely, false);
    EXPECT_FALSE(IsAlive(id));
    // There is no deactivate event, since the light never belonged to a game object, but it is
    // still told before it goes. The "-" stands where the game object's name would be.
    EXPECT_EQ(TestEvents(), (Names{"willDestroy - Light 0", "destroyed - Light 0"}));
}

TEST_F(DestroyObjectTest, ScriptWhoseDestructionCallbacksRanIsRefused)
{
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &scripting.NativeClass(kMonoBehaviourID));
    Object& script = scripting.MakeScript(&mover);
    GameObject& hero = MakeGameObject("Hero");
    TestMonoBehaviour& behaviour = AddAs<TestMonoBehaviour>(hero, kMonoBehaviourID, &script);
    // Set by hand to put the script in the state it has after its destruction callbacks; no
    // earlier destruction takes place in this test.
    behaviour.destructionCallbacksRan = true;
    LogCapture log;
    DestroyObjectChecked(&behaviour, false);
    EXPECT_EQ(log.Count(kMultipleTimes), 1);
    EXPECT_TRUE(IsAlive(behaviour.GetInstanceID()));
}

// ---- Guards ------------------------------------------------------------------------------------
TEST_F(DestroyObjectTest, ImmediateDestructionIsRefusedDuringCallbacks)
{
    GameObject& hero = MakeGameObject("Hero");
    Component& light = Add(hero, kLightID);
    LogCapture log;
    // While this switch is on, an unforced request is refused for a component and for a game
    // object alike, each with its own message. It is turned off again before the checks.
    SetDisableImmediateDestruction(true);
    DestroyObjectChecked(&light, false);
    DestroyObjectChecked(&hero, false);
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(log.Count("Destroying components immediately is not permitted during physics trigger/contact or "
                        "animation event callbacks. You must use Destroy instead."),
              1);
    EXPECT_EQ(log.Count("Destroying GameObjects immediately is not permitted during physics trigger/contact or "
                        "animation event callbacks. You must use Destroy instead."),
              1);
    EXPECT_TRUE(IsAlive(light.GetInstanceID()));
    EXPECT_TRUE(IsAlive(hero.GetInstanceID()));
}

TEST_F(DestroyObjectTest, DestructionIsRefusedDuringActivation)
{
    GameObject& hero = MakeGameObject("Hero");
    Add(hero, kTransformID);
    auto& light = AddAs<TestComponent<kLightID, TestBehaviourBase>>(hero, kLightID);
    auto& filter = AddAs<TestPlainComponent>(hero, kMeshFilterID);
    // Both hooks run inside the deactivation of the same game object. The light asks for the game
    // object and the filter asks for itself, so the two refusals can be told apart by their
    // messages.
    light.onDeactivate = [&hero](Component&) { DestroyObjectChecked(&hero, false); };
    filter.onDeactivate = [](Component& component) { DestroyObjectChecked(&component, false); };
    LogCapture log;
    hero.Deactivate(Component::kNormalDeactivate);
    EXPECT_EQ(log.Count(kGameObjectActivating), 1);
    EXPECT_EQ(log.Count("Cannot destroy Component while GameObject is being activated or deactivated."), 1);
    // The list is unchanged, so the pass that was walking it was not disturbed by either request.
    EXPECT_EQ(ComponentClassNames(hero), (Names{"Transform", "Light", "MeshFilter"}));
}

TEST_F(DestroyObjectTest, ChildCannotBeDestroyedWhileItsParentIsBeingActivated)
{
    Transform& parent = MakeTransform("Parent");
    Transform& child = MakeTransform("Child", &parent);
    auto& light = AddAs<TestComponent<kLightID, TestBehaviourBase>>(parent.GetGameObject(), kLightID);
    GameObject* childObject = child.GetGameObjectPtr();
    // The target is not the object whose hook is running but its child. The request must be
    // refused because of the pass on the parent, even though the parent itself is not being
    // destroyed.
    light.onDeactivate = [childObject](Component&) { DestroyObjectChecked(childObject, false); };
    LogCapture log;
    parent.GetGameObject().Deactivate(Component::kNormalDeactivate);
    EXPECT_EQ(log.Count(kGameObjectActivating), 1);
    EXPECT_TRUE(IsAlive(childObject->GetInstanceID()));
}

// ---- Game objects and hierarchies -----------------------------------------------------------------
TEST_F(DestroyObjectTest, HierarchyIsToldFirstThenDestroyedChildrenFirst)
{
    Transform& root = MakeTransform("Root");
    Transform& a = MakeTransform("A", &root);
    Transform& a1 = MakeTransform("A1", &a);
    Transform& b = MakeTransform("B", &root);
    Add(root.GetGameObject(), kLightID);
    Add(a.GetGameObject(), kLightID);
    Add(a1.GetGameObject(), kLightID);
    Add(a1.GetGameObject(), kMeshFilterID);
    Add(b.GetGameObject(), kLightID);
    Transform& outside = MakeTransform("Outside");
    // The root gets a parent that is not part of the destruction, so the test can also check that
    // a surviving parent loses its child entry.
    root.SetParent(&outside, 0);
    const int32_t ids[] = {root.GetGameObject().GetInstanceID(),
                           a.GetGameObject().GetInstanceID(),
                           a1.GetGameObject().GetInstanceID(),
                           b.GetGameObject().GetInstanceID(),
                           root.GetInstanceID(),
                           a1.GetInstanceID()};
    TestEvents().clear();

    // The hierarchy is Root with children A and B, and A1 under A. Deactivation visits A1, A, B,
    // Root; the will-destroy pass goes the other way, parents first, as Root, A, A1, B; the
    // destructors run children first again. Unlike a component destroyed alone, these still know
    // their game object's name in the destructor.
    DestroyObjectChecked(root.GetGameObjectPtr(), false);
    for (int32_t id : ids)
        EXPECT_FALSE(IsAlive(id));
    EXPECT_EQ(outside.GetChildrenCount(), 0);
    EXPECT_EQ(TestEvents(), (Names{// The deactivation pass: children first.
                                   "deactivate A1 Light 3", "deactivate A1 MeshFilter 3", "deactivate A Light 3",
                                   "deactivate B Light 3", "deactivate Root Light 3",
                                   // Every game object is told before anything goes.
                                   "willDestroy Root Light 0", "willDestroy A Light 0", "willDestroy A1 Light 0",
                                   "willDestroy A1 MeshFilter 0", "willDestroy B Light 0",
                                   // Children before parents, components in list order.
                                   "destroyed A1 Light 0", "destroyed A1 MeshFilter 0", "destroyed A Light 0",
                                   "destroyed B Light 0", "destroyed Root Light 0"}));
}

TEST_F(DestroyObjectTest, DestroyingFromWillDestroyIsRefusedAsDestroyingTwice)
{
    GameObject& hero = MakeGameObject("Hero");
    auto& light = AddAs<TestComponent<kLightID, TestBehaviourBase>>(hero, kLightID);
    // By the time this hook runs, the destruction of the game object is under way. Asking again
    // for the game object and then for the component gives one message each, which makes the two
    // counted below, and the outer call still completes.
    light.onWillDestroy = [&hero](Component& component)
    {
        DestroyObjectChecked(&hero, false);
        DestroyObjectChecked(&component, false);
    };
    LogCapture log;
    const int32_t heroID = hero.GetInstanceID();
    DestroyObjectChecked(&hero, false);
    EXPECT_EQ(log.Count(kMultipleTimes), 2);
    EXPECT_FALSE(IsAlive(heroID));
}

TEST_F(DestroyObjectTest, ChildBeingActivatedSurvivesAsARoot)
{
    Transform& root = MakeTransform("Root");
    Transform& child = MakeTransform("Child", &root);
    Transform& grandchild = MakeTransform("Grandchild", &child);
    GameObject& childObject = child.GetGameObject();
    const int32_t rootID = root.GetGameObject().GetInstanceID();
    const int32_t grandchildID = grandchild.GetGameObject().GetInstanceID();
    // A deactivation pass on the child is running while the hierarchy goes.
    auto& light = AddAs<TestComponent<kLightID, TestBehaviourBase>>(childObject, kLightID);
    // The root is looked up by ID at each call instead of being captured as a pointer. Should the
    // hook run again after the root has gone, the lookup gives null, which DestroyObjectChecked
    // accepts.
    light.onDeactivate = [rootID](Component&) { DestroyObjectChecked(Object::IDToPointer(rootID), false); };
    LogCapture log;
    childObject.Deactivate(Component::kNormalDeactivate);
    EXPECT_FALSE(IsAlive(rootID));
    EXPECT_FALSE(IsAlive(grandchildID));
    EXPECT_TRUE(IsAlive(childObject.GetInstanceID()));
    // The child outlives both its neighbours in the hierarchy, so its links have to be cut on both
    // sides: no parent pointer to the root and no child entry for the grandchild.
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetChildrenCount(), 0);
    // Only a lower bound is checked, so the test does not depend on exactly how many times the
    // passes come upon the busy child.
    EXPECT_GE(log.Count(kGameObjectActivating), 2);
}

TEST_F(DestroyObjectTest, AComponentListedTwiceIsDestroyedOnce)
{
    // Damaged data can list one component twice; the game object's
    // destruction or unloading must not delete it a second time.
    for (bool unload : {false, true})
    {
        GameObject& hero = MakeGameObject("Hero");
        Component& light = Add(hero, kLightID);
        // Repeats the last entry, so the list reads Transform, Light, Light with both light
        // entries naming the same object. Whichever path runs must not follow the second one after
        // the object is gone.
        hero.GetComponentContainerInternal().push_back(hero.GetComponentContainerInternal().back());
        const int32_t heroID = hero.GetInstanceID();
        const int32_t lightID = light.GetInstanceID();
        if (unload)
            UnloadGameObjectAndComponents(hero);
        else
            DestroyObjectChecked(&hero, false);
        EXPECT_FALSE(IsAlive(heroID)) << unload;
        EXPECT_FALSE(IsAlive(lightID)) << unload;
    }
}

// A damaged file's component list can name an object of another class, or
// another game object's component, in place of a component of its own. The
// game object's destruction and its unloading take only its own components;
// what the entry names stays whole, and so does the list that owns it.
TEST_F(DestroyObjectTest, AListEntryNamingWhatIsNotItsOwnComponentIsLeftAlone)
{
    enum Named
    {
        kAnotherGameObject,
        kItself,
        kAnotherGameObjectsComponent,
        kAnAsset,
    };
    // The listed class may agree with the object, as for the other game object's transform, or
    // contradict it, as for a material listed as a mesh filter. Ownership therefore can't be
    // decided from the class in the entry.
    const struct
    {
        const char* what;
        Named named;
        int listedClassID;
    } cases[] = {
        {"another game object", kAnotherGameObject, kTransformID},
        {"the game object itself", kItself, kLightID},
        {"another game object's component", kAnotherGameObjectsComponent, kTransformID},
        {"an asset", kAnAsset, kMeshFilterID},
    };
    // Destruction and unloading are separate entry points, so each of the four entries is tried
    // with both, eight rounds in all, each with a new scene.
    for (bool unload : {false, true})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (unload ? ", unloaded" : ", destroyed"));
            Transform& hero = MakeTransform("Hero");
            Component& light = Add(hero.GetGameObject(), kLightID);
            Transform& bystander = MakeTransform("Bystander");
            Object* asset = CreateObjectFromClassID(kMaterialID, 0, kMemBaseObject, kCreateAndRegister);
            Object* named = c.named == kAnotherGameObject            ? bystander.GetGameObjectPtr()
                            : c.named == kItself                     ? hero.GetGameObjectPtr()
                            : c.named == kAnotherGameObjectsComponent ? static_cast<Object*>(&bystander)
                                                                     : asset;
            // As a file gives it: the listed class and an unresolved ID.
            GameObject::ComponentPair entry;
            entry.classID = c.listedClassID;
            entry.component.SetInstanceIDUnresolved(named->GetInstanceID());
            // The foreign entry comes last, after the game object's own Transform and Light, which
            // must still go as usual.
            hero.GetGameObject().GetComponentContainerInternal().push_back(entry);
            const int32_t heroIDs[] = {hero.GetGameObject().GetInstanceID(), hero.GetInstanceID(),
                                       light.GetInstanceID()};
            const int32_t assetID = asset->GetInstanceID();

            if (unload)
                UnloadGameObjectAndComponents(hero.GetGameObject());
            else
                DestroyObjectChecked(hero.GetGameObjectPtr(), false);
            for (int32_t id : heroIDs)
                EXPECT_FALSE(IsAlive(id));
            ASSERT_TRUE(IsAlive(bystander.GetInstanceID()));
            ASSERT_TRUE(IsAlive(bystander.GetGameObject().GetInstanceID()));
            // Being alive is not enough: the bystander's game object must still list its
            // transform, and the transform must still point back to its game object.
            EXPECT_EQ(GetTransform(bystander.GetGameObject()), &bystander);
            EXPECT_EQ(bystander.GetGameObjectPtr(), &bystander.GetGameObject());
            EXPECT_TRUE(IsAlive(assetID));
            // Takes away what this round left, so the next one starts without it. It also shows
            // that the bystander can still be destroyed in the normal way.
            DestroyObjectChecked(bystander.GetGameObjectPtr(), false);
            DestroyObjectChecked(Object::IDToPointer(assetID), false);
        }
    }
}

// A child list can name a transform whose parent is another: it goes with
// its own hierarchy, not with the one that lists it.
TEST_F(DestroyObjectTest, AChildListedByAnotherParentStaysWithItsOwn)
{
    Transform& hero = MakeTransform("Hero");
    Transform& parent = MakeTransform("Parent");
    Transform& child = MakeTransform("Child", &parent);
    // Written straight into the list, because SetParent would move the child. Now two parents list
    // it, while its own parent pointer names only one of them, and that pointer decides which
    // hierarchy it goes with.
    hero.GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&child));
    const int32_t heroID = hero.GetGameObject().GetInstanceID();
    DestroyObjectChecked(hero.GetGameObjectPtr(), false);
    EXPECT_FALSE(IsAlive(heroID));
    ASSERT_TRUE(IsAlive(child.GetGameObject().GetInstanceID()));
    ASSERT_EQ(parent.GetChildrenCount(), 1);
    EXPECT_EQ(parent.GetChildPtr(0), &child);
    EXPECT_EQ(child.GetParent(), &parent);
}

// A damaged file can give a game object a second transform, with a parent and
// children of its own. The hierarchy passes follow the first transform only,
// so the second one leaves its parent's list and its children become roots
// before it goes: nothing keeps a pointer to it (the world's destruction
// walked a child's parent pointer into it).
TEST_F(DestroyObjectTest, ASecondTransformLeavesNoPointerToItBehind)
{
    Transform& hero = MakeTransform("Hero");
    Transform& grandparent = MakeTransform("Grandparent");
    Transform& extra =
        *static_cast<Transform*>(CreateObjectFromClassID(kTransformID, 0, kMemBaseObject, kCreateAndRegister));
    // Appended after the existing transform, so looking up the game object's transform still finds
    // the first one.
    hero.GetGameObject().AddComponentInternal(&extra);
    // Builds a chain that runs through the second transform: Grandparent, then the extra one, then
    // Child. Both neighbours hold a link to it that has to be undone.
    extra.SetParent(&grandparent);
    Transform& child = MakeTransform("Child", &extra);
    // Checks the set-up itself. If the second transform were the one found here, the ordinary
    // hierarchy passes would reach it and its child, and the case would not be tested.
    ASSERT_EQ(GetTransform(hero.GetGameObject()), &hero);
    ASSERT_EQ(child.GetParent(), &extra);
    const int32_t extraID = extra.GetInstanceID();

    DestroyObjectChecked(hero.GetGameObjectPtr(), false);
    EXPECT_FALSE(IsAlive(extraID));
    ASSERT_TRUE(IsAlive(child.GetGameObject().GetInstanceID()));
    // The child is not destroyed with the game object, because it hangs below the second transform
    // and not the first. It stays alive as a root.
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(grandparent.GetChildrenCount(), 0);
    // The child, now a root, goes on its own without reading the gone one.
    DestroyObjectChecked(child.GetGameObjectPtr(), false);
    DestroyObjectChecked(grandparent.GetGameObjectPtr(), false);
}

// ---- Other objects --------------------------------------------------------------------------------
TEST_F(DestroyObjectTest, OtherObjects)
{
    // Null is accepted and does nothing, so callers may pass the result of a failed lookup.
    DestroyObjectChecked(nullptr, false);

    Object& material = *CreateObjectFromClassID(kMaterialID, 0, kMemBaseObject, kCreateAndRegister);
    const int32_t materialID = material.GetInstanceID();
    DestroyObjectChecked(&material, false);
    EXPECT_FALSE(IsAlive(materialID));

    LogCapture log;
    Object& bundle = *CreateObjectFromClassID(kAssetBundleID, 0, kMemBaseObject, kCreateAndRegister);
    DestroyObjectChecked(&bundle, false);
    EXPECT_EQ(log.Count("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy "
                        "an asset bundle."),
              1);
    // A refused bundle stays in memory; the fixture's TearDown removes it later by a path without
    // these checks.
    EXPECT_TRUE(IsAlive(bundle.GetInstanceID()));
}

TEST_F(DestroyObjectTest, UnloadRunsNoCallbacks)
{
    GameObject& hero = MakeGameObject("Hero");
    Add(hero, kLightID);
    Add(hero, kMeshFilterID);
    // An entry that names an object no longer in memory is skipped, not loaded.
    GameObject::ComponentPair missing;
    missing.classID = kLightID;
    missing.component.SetInstanceIDUnresolved(-999998);
    // Read while the list holds just the three real components, Transform, Light and MeshFilter.
    // The missing entry is appended afterwards, since it has no object whose ID could be read.
    const int32_t ids[] = {hero.GetInstanceID(), hero.GetComponentAtIndex(0).GetInstanceID(),
                           hero.GetComponentAtIndex(1).GetInstanceID(), hero.GetComponentAtIndex(2).GetInstanceID()};
    hero.GetComponentContainerInternal().push_back(missing);
    TestEvents().clear();
    UnloadGameObjectAndComponents(hero);
    for (int32_t id : ids)
        EXPECT_FALSE(IsAlive(id));
    // Only these two kinds of event must be absent. The doubles also record from their
    // destructors, and those do run when the components are unloaded.
    EXPECT_TRUE(TestEventsStartingWith("deactivate").empty());
    EXPECT_TRUE(TestEventsStartingWith("willDestroy").empty());
}

// ---- Delayed destruction -----------------------------------------------------------------------------
TEST_F(DestroyObjectTest, DelayedDestructionIsChecked)
{
    // Kept so that the context can be given back its manager at the end; the one made here is only
    // for this test.
    DelayedCallManager* previous = GetDelayedCallManagerPtr();
    DelayedCallManager& calls = *static_cast<DelayedCallManager*>(
        CreateObjectFromClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kDelayedCallManager, &calls);
    InstallDelayedObjectDestruction();

    Transform& root = MakeTransform("Root");
    Transform& child = MakeTransform("Child", &root);
    const int32_t childID = child.GetGameObject().GetInstanceID();
    // Two requests for the same hierarchy fall due in one update: the game object, and then its
    // root transform, which goes along with it.
    DestroyObjectDelayed(root.GetGameObjectPtr(), 0.0f);
    DestroyObjectDelayed(&root, 0.0f);
    LogCapture log;
    calls.Update(kRunDynamicFrameRate);
    // No request named the child, so its end shows that a delayed destruction also takes the
    // hierarchy below the game object.
    EXPECT_FALSE(IsAlive(childID));
    EXPECT_EQ(log.Count("Can't destroy Transform component."), 0);

    // The destroy function and the previous manager are put back before TearDown, which destroys
    // the manager made here as one of the test's objects. Otherwise the context would go on
    // pointing to it.
    SetDelayedDestroyFunction(nullptr);
    SetManagerPtrInContext(kDelayedCallManager, previous);
}
}
