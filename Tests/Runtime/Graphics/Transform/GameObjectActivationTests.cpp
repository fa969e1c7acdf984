// Activation of game objects through the transform hierarchy.
#include "TransformTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using EventList = std::vector<std::pair<std::string, int>>;

// Walks the list and compares addresses, so two objects with the same name are never confused.
bool InList(List<GameObject>& list, GameObject& gameObject)
{
    for (List<GameObject>::iterator it = list.begin(); it != list.end(); ++it)
    {
        if (it->GetData() == &gameObject)
            return true;
    }
    return false;
}

// Holds the chain that several tests share. Tests that need another shape fill parent and child
// themselves.
class GameObjectActivation : public TransformFixture
{
protected:
    // parent P (inactive) > child C (own flag set) > grandchild G, each with a behaviour.
    void BuildInactiveParentChain()
    {
        parent = &MakeTransform("P");
        child = &MakeTransform("C", parent);
        grandchild = &MakeTransform("G", child);
        parentBehaviour = &AddComponent<RecordingBehaviour>(parent->GetGameObject());
        childBehaviour = &AddComponent<RecordingBehaviour>(child->GetGameObject());
        AddComponent<RecordingBehaviour>(grandchild->GetGameObject());
        // Only P loses its own flag. C and G keep theirs but become inactive through P, which is
        // the state the tests start from.
        parent->GetGameObject().Deactivate(Component::kNormalDeactivate);
        // Drops the events caused by building the chain, so a test sees only what it triggers
        // itself.
        RecordedEvents().clear();
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
    RecordingBehaviour* parentBehaviour = nullptr;
    RecordingBehaviour* childBehaviour = nullptr;
};
}

TEST_F(GameObjectActivation, ChildUnderInactiveParentWakesWithItInOnePass)
{
    BuildInactiveParentChain();
    GameObject& childObject = child->GetGameObject();
    // The own flag and the effective state differ here: C wants to be active, but P holds it back,
    // so C is also missing from the active list.
    EXPECT_TRUE(childObject.IsSelfActive());
    EXPECT_FALSE(childObject.IsActive());
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), childObject));

    parent->GetGameObject().Activate();
    EXPECT_TRUE(childObject.IsActive());
    EXPECT_TRUE(grandchild->GetGameObject().IsActive());
    // Children are collected first; every component wakes with the activation mode.
    const EventList expected = {{"G", 8}, {"C", 8}, {"P", 8}};
    EXPECT_EQ(Events(RecordedEvent::kFinishLoad), expected);
    EXPECT_TRUE(InList(GetActiveUntaggedGameObjects(), childObject));
    EXPECT_TRUE(InList(GetActiveUntaggedGameObjects(), parent->GetGameObject()));
}

TEST_F(GameObjectActivation, DeactivationReachesTheChildrensComponentsFirst)
{
    parent = &MakeTransform("P");
    child = &MakeTransform("C", parent);
    AddComponent<RecordingBehaviour>(parent->GetGameObject());
    AddComponent<RecordingBehaviour>(child->GetGameObject());
    RecordedEvents().clear();

    parent->GetGameObject().Deactivate(Component::kNormalDeactivate);
    // The value is the operation passed to Deactivate. C comes first although the request was made
    // on P, so a child's components still find their parent's components awake.
    const EventList expected = {{"C", 0}, {"P", 0}};
    EXPECT_EQ(Events(RecordedEvent::kDeactivate), expected);
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), child->GetGameObject()));
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), parent->GetGameObject()));
    // The pass changes the effective state of C, not its own flag; that flag lets C wake again
    // together with P.
    EXPECT_TRUE(child->GetGameObject().IsSelfActive());
}

TEST_F(GameObjectActivation, ChildWithClearedFlagIsVisitedButUntouched)
{
    BuildInactiveParentChain();
    // Clears the flag alone; the empty deactivation list at the end shows that no pass ran for it.
    child->GetGameObject().SetSelfActiveInternal(false);
    parent->GetGameObject().Activate();
    EXPECT_FALSE(child->GetGameObject().IsActive());
    // G still has its own flag set, but the walk does not get past C, so G stays inactive and
    // sends no event.
    EXPECT_FALSE(grandchild->GetGameObject().IsActive());
    const EventList expected = {{"P", 8}};
    EXPECT_EQ(Events(RecordedEvent::kFinishLoad), expected);
    EXPECT_TRUE(Events(RecordedEvent::kDeactivate).empty());
}

TEST_F(GameObjectActivation, RequestsThatChangeNothingRunNoPass)
{
    BuildInactiveParentChain();
    // Inactive only through its parent: the flag clears, nothing is deactivated.
    child->GetGameObject().Deactivate(Component::kNormalDeactivate);
    EXPECT_FALSE(child->GetGameObject().IsSelfActive());
    EXPECT_TRUE(RecordedEvents().empty());

    Transform& active = MakeTransform("A");
    AddComponent<RecordingBehaviour>(active.GetGameObject());
    RecordedEvents().clear();
    // A is already active, so a second request must not wake its components again.
    active.GetGameObject().Activate();
    EXPECT_TRUE(RecordedEvents().empty());
}

TEST_F(GameObjectActivation, PersistentGameObjectIsNeverActive)
{
    Transform& transform = MakeTransform("F");
    GameObject& gameObject = transform.GetGameObject();
    // A persistent object records the request in its own flag, but its effective state stays false
    // even after Activate.
    gameObject.SetIsPersistent(true);
    gameObject.Deactivate(0);
    gameObject.Activate();
    EXPECT_TRUE(gameObject.IsSelfActive());
    EXPECT_FALSE(gameObject.IsActive());
    // Undone before TearDown destroys the object.
    gameObject.SetIsPersistent(false);
}

TEST_F(GameObjectActivation, SetActiveRecursivelySetsEveryFlagThenRunsOnePass)
{
    BuildInactiveParentChain();
    // With both flags cleared, a plain Activate on P would leave C and G asleep, so the recursive
    // call has to set the flags itself.
    child->GetGameObject().SetSelfActiveInternal(false);
    grandchild->GetGameObject().SetSelfActiveInternal(false);
    parent->GetGameObject().SetActiveRecursively(true);
    EXPECT_TRUE(grandchild->GetGameObject().IsActive());
    // One event for each of the three behaviours. Activating object by object could wake some of
    // them twice.
    EXPECT_EQ(Events(RecordedEvent::kFinishLoad).size(), 3u);

    parent->GetGameObject().SetActiveRecursively(false);
    // The recursive call clears the child's own flag, unlike a plain Deactivate on P, which leaves
    // it set.
    EXPECT_FALSE(child->GetGameObject().IsSelfActive());
    EXPECT_FALSE(parent->GetGameObject().IsSelfActive());
}

TEST_F(GameObjectActivation, ReentrantRequestFromDeactivateIsDroppedButKeepsTheFlag)
{
    parent = &MakeTransform("P");
    child = &MakeTransform("C", parent);
    RecordingBehaviour& behaviour = AddComponent<RecordingBehaviour>(child->GetGameObject());
    GameObject& parentObject = parent->GetGameObject();
    // Runs from inside the component's Deactivate, while the pass that P started is still under
    // way.
    behaviour.onDeactivate = [&parentObject]() { parentObject.Activate(); };
    RecordedEvents().clear();

    LogCapture log;
    parentObject.Deactivate(0);
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1);
    // The inner request sets the flag before it is refused, and the outer pass still finishes. P
    // therefore ends up with its own flag set but inactive, and no component was woken.
    EXPECT_TRUE(parentObject.IsSelfActive());
    EXPECT_FALSE(parentObject.IsActive());
    EXPECT_TRUE(Events(RecordedEvent::kFinishLoad).empty());
    // Cleared so that a Deactivate during teardown cannot call back into the parent.
    behaviour.onDeactivate = nullptr;
}

TEST_F(GameObjectActivation, ReparentingDuringAPassIsRefused)
{
    parent = &MakeTransform("P");
    child = &MakeTransform("C", parent);
    RecordingBehaviour& behaviour = AddComponent<RecordingBehaviour>(child->GetGameObject());
    // Starts as true, so a false afterwards proves both that the callback ran and that SetParent
    // refused.
    bool result = true;
    Transform* moved = child;
    behaviour.onDeactivate = [&result, moved]() { result = moved->SetParent(nullptr); };

    LogCapture log;
    parent->GetGameObject().Deactivate(0);
    EXPECT_FALSE(result);
    EXPECT_EQ(log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1);
    EXPECT_NE(log.Console().find("(Filename: Runtime/Graphics/Transform Line: "), std::string::npos);
    EXPECT_EQ(child->GetParent(), parent);
    // The lambda holds a reference to the local result, which no longer exists when TearDown runs,
    // so it must not be called again.
    behaviour.onDeactivate = nullptr;
}

TEST_F(GameObjectActivation, ReparentingUnderAnActiveParentWakesTheChild)
{
    Transform& inactiveRoot = MakeTransform("I");
    inactiveRoot.GetGameObject().Deactivate(0);
    child = &MakeTransform("C", &inactiveRoot);
    AddComponent<RecordingBehaviour>(child->GetGameObject());
    EXPECT_FALSE(child->GetGameObject().IsActive());
    Transform& activeRoot = MakeTransform("A");
    RecordedEvents().clear();

    // C needs no Activate call: its own flag is set and the new parent is active, so the move
    // itself wakes it with mode 8.
    ASSERT_TRUE(child->SetParent(&activeRoot));
    EXPECT_TRUE(child->GetGameObject().IsActive());
    const EventList expected = {{"C", 8}};
    EXPECT_EQ(Events(RecordedEvent::kFinishLoad), expected);
}

TEST_F(GameObjectActivation, AddedComponentWakesWithTheGameObjectsState)
{
    Transform& active = MakeTransform("A");
    Transform& inactive = MakeTransform("I");
    inactive.GetGameObject().Deactivate(0);
    RecordedEvents().clear();
    AddComponent<RecordingBehaviour>(active.GetGameObject());
    AddComponent<RecordingBehaviour>(inactive.GetGameObject());
    // The value is the mode given to FinishLoad: 8 when the object is active, 0 when it is not. An
    // added component is woken in both cases.
    const EventList expected = {{"A", 8}, {"I", 0}};
    EXPECT_EQ(Events(RecordedEvent::kFinishLoad), expected);
}

TEST_F(GameObjectActivation, TagMovesTheObjectBetweenTheActiveLists)
{
    GameObject& gameObject = MakeTransform("T").GetGameObject();
    EXPECT_TRUE(InList(GetActiveUntaggedGameObjects(), gameObject));
    // A tag other than 0 takes the object out of the untagged list, so an active object is in one
    // of the two lists at a time.
    gameObject.SetTag(5);
    EXPECT_TRUE(InList(GetActiveTaggedGameObjects(), gameObject));
    EXPECT_FALSE(InList(GetActiveUntaggedGameObjects(), gameObject));
    // Newest first.
    GameObject& newer = MakeTransform("N").GetGameObject();
    newer.SetTag(5);
    EXPECT_EQ(GetActiveTaggedGameObjects().begin()->GetData(), &newer);
    gameObject.Deactivate(0);
    EXPECT_FALSE(InList(GetActiveTaggedGameObjects(), gameObject));
}

TEST_F(GameObjectActivation, LoadedGameObjectWithoutTransformGetsOne)
{
    GameObject& gameObject = MakeGameObjectWithoutTransform("L");
    AddComponent<RecordingBehaviour>(gameObject);
    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 1);
    ASSERT_NE(GetTransform(gameObject), nullptr);
    EXPECT_EQ(GetTransform(gameObject)->GetLocalScale().x, 1.0f);
    // The behaviour took index 0, so the repaired Transform is appended behind it.
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(1), Transform::kClassID);
    // CheckConsistency made this Transform, so it is not among the objects the fixture destroys.
    // It is taken out of the component list first, so that the game object does not keep a pointer
    // to a destroyed component.
    Transform* added = GetTransform(gameObject);
    gameObject.RemoveComponentAtIndex(1);
    DestroyEngineObject(added);
}
