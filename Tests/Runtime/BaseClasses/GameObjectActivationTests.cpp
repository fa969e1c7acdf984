// Activation state, layers and the repairs after loading, over a hierarchy
// that the test supplies through the hierarchy hooks.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Parent and children by game object, standing in for the transforms.
struct FakeHierarchy
{
    // A root has no entry here, and a game object without children has none in the other map.
    std::map<const GameObject*, GameObject*> parents;
    std::map<const GameObject*, std::vector<GameObject*>> children;
};
// Points at the running test's hierarchy between SetUp and TearDown and is null otherwise. The
// functions below use it unchecked, so the hooks may be installed only while it is set.
FakeHierarchy* gHierarchy = nullptr;

GameObject* FakeParent(const GameObject& gameObject)
{
    auto it = gHierarchy->parents.find(&gameObject);
    return it == gHierarchy->parents.end() ? nullptr : it->second;
}

int FakeChildCount(const GameObject& gameObject)
{
    auto it = gHierarchy->children.find(&gameObject);
    return it == gHierarchy->children.end() ? 0 : static_cast<int>(it->second.size());
}

// The index must be below FakeChildCount for the same object. The lookup would add an empty list
// for an unknown parent, and indexing that would be out of range.
GameObject* FakeChild(const GameObject& gameObject, int index)
{
    return gHierarchy->children[&gameObject][index];
}

class FakeHierarchyServices : public GameObjectHierarchy
{
public:
    GameObject* GetParent(const GameObject& gameObject) override { return FakeParent(gameObject); }
    int GetChildCount(const GameObject& gameObject) override { return FakeChildCount(gameObject); }
    GameObject* GetChild(const GameObject& gameObject, int index) override { return FakeChild(gameObject, index); }
};
// Has no state of its own, so one instance serves all tests and the data behind it changes through
// gHierarchy.
FakeHierarchyServices gFakeHierarchy;

class GameObjectState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHierarchy = &hierarchy;
        SetGameObjectHierarchy(&gFakeHierarchy);
    }
    void TearDown() override
    {
        // The hooks go first, so nothing that happens during the destruction below can reach the
        // hierarchy through a null gHierarchy.
        SetGameObjectHierarchy(nullptr);
        gHierarchy = nullptr;
        // Components are destroyed before the game objects, and both in reverse order of creation.
        // A parent has to exist before its child is made, so children go before their parents.
        for (auto it = components.rbegin(); it != components.rend(); ++it)
            DestroyEngineObject(*it);
        for (auto it = gameObjects.rbegin(); it != gameObjects.rend(); ++it)
            DestroyEngineObject(*it);
    }
    // Makes an active game object that TearDown destroys. The links to the parent are stored
    // before Activate(), because the active state depends on the ancestors that the hooks report
    // at that moment.
    GameObject& Make(GameObject* parent = nullptr)
    {
        GameObject* gameObject = static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        gameObjects.push_back(gameObject);
        if (parent != nullptr)
        {
            hierarchy.parents[gameObject] = parent;
            hierarchy.children[parent].push_back(gameObject);
        }
        gameObject->Activate();
        return *gameObject;
    }
    // The component is only created and kept for TearDown. Each test attaches it itself, since
    // several need the link missing or wrong on one side.
    Component& MakeComponent(int classID)
    {
        Component* component = static_cast<Component*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
        components.push_back(component);
        return *component;
    }
    FakeHierarchy hierarchy;
    std::vector<GameObject*> gameObjects;
    std::vector<Component*> components;
};
}

TEST_F(GameObjectState, ActiveOnlyWhenEveryAncestorIs)
{
    GameObject& root = Make();
    GameObject& child = Make(&root);
    GameObject& grandchild = Make(&child);
    EXPECT_TRUE(grandchild.IsActive());

    // Only the root's own flag changes. The descendants become inactive through it and keep their
    // own flags, which is why activating the root alone brings the grandchild back.
    root.Deactivate(Component::kNormalDeactivate);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(grandchild.IsActive());
    EXPECT_TRUE(grandchild.IsSelfActive());

    root.Activate();
    EXPECT_TRUE(grandchild.IsActive());

    // A persistent object counts as inactive even though its own flag is set and its parent is
    // active, and everything below it follows.
    child.SetIsPersistent(true);
    child.RefreshActivation();
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(grandchild.IsActive());
    // Cleared before TearDown, because destroying a persistent object also detaches it from its
    // file.
    child.SetIsPersistent(false);
}

TEST_F(GameObjectState, RefreshActivationWaitsForAComputedState)
{
    GameObject& root = Make();
    // Made without Make(), whose Activate() call would give the object a computed state. Setting
    // the own flag does not compute one, and RefreshActivation() must leave it that way.
    GameObject* fresh = static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObjects.push_back(fresh);
    fresh->SetSelfActiveInternal(true);
    EXPECT_FALSE(fresh->HasComputedActiveState());
    fresh->RefreshActivation();
    EXPECT_FALSE(fresh->HasComputedActiveState());
    (void)root;
}

TEST_F(GameObjectState, LayerMustBeBelow32)
{
    GameObject& gameObject = Make();
    LogCapture log;
    gameObject.SetLayer(31);
    EXPECT_EQ(gameObject.GetLayer(), 31u);
    // 32 is one past the last layer: the call is refused with a message and layer 31 stays.
    gameObject.SetLayer(32);
    EXPECT_EQ(gameObject.GetLayer(), 31u);
    EXPECT_EQ(log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 1);
}

TEST_F(GameObjectState, ConsistencyCheckRepairsTheComponentList)
{
    GameObject& gameObject = Make();
    Component& transform = MakeComponent(kTransformID);
    Component& orphan = MakeComponent(kCameraID);
    gameObject.AddComponentInternal(&transform);
    // This is the game object's own list, so entries pushed here skip AddComponentInternal() and
    // the back reference it sets. The list is now the transform, the orphan and then an entry
    // whose object cannot be found.
    GameObject::Container& entries = gameObject.GetComponentContainerInternal();
    // A component whose reference to its game object was lost.
    entries.push_back(GameObject::ComponentPair{kCameraID, DeferredObjectPtr<Component>(&orphan)});
    // A component that is neither loaded nor available to load.
    GameObject::ComponentPair missing{kMeshRendererID, DeferredObjectPtr<Component>()};
    missing.component.SetInstanceIDUnresolved(987654);
    entries.push_back(missing);

    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_EQ(log.Count("Component MeshRenderer could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(log.Count("Component (Camera) has a broken GameObject reference. Fixing!"), 1);
    // Three entries went in. The missing one is removed, and the orphan stays with its reference
    // repaired.
    ASSERT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(orphan.GetGameObjectPtr(), &gameObject);
    EXPECT_EQ(log.Count("Transform component could not be found"), 0);

    // A component that another game object claims is dropped and hidden.
    GameObject& other = Make();
    entries.push_back(GameObject::ComponentPair{kCameraID, DeferredObjectPtr<Component>(&MakeComponent(kCameraID))});
    // MakeComponent() has just appended this camera to components, so back() is the one listed
    // above. Its reference now names other while the list of gameObject still holds it.
    components.back()->SetGameObjectInternal(&other);
    gameObject.CheckConsistency();
    EXPECT_EQ(log.Count("Failed to load component (Camera)! Removing it!"), 1);
    // 13 is 8 + 4 + 1 and fits the four bits that hide flags have.
    EXPECT_EQ(components.back()->GetHideFlags(), 13);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    // TearDown destroys components before game objects, so the list must not still name them by
    // then.
    gameObject.GetComponentContainerInternal().clear();
}

TEST_F(GameObjectState, ComponentListedUnderAnotherClassGetsNeitherItsMessagesNorItsQueries)
{
    // A damaged file lists the transform as a mesh renderer.
    GameObject& gameObject = Make();
    Component& transform = MakeComponent(kTransformID);
    gameObject.GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{kMeshRendererID, DeferredObjectPtr<Component>(&transform)});
    transform.SetGameObjectInternal(&gameObject);

    // The record of delivered messages is shared between tests, so older entries would spoil the
    // check for an empty one.
    DeliveredMessages().clear();
    MessageData data(7);
    gameObject.SendMessageAny(kOnTransformChanged, data);
    EXPECT_TRUE(DeliveredMessages().empty());
    // The entry claims a renderer and the object is a transform. Going by the entry's class ID
    // alone would hand out a transform as a renderer, both for the base class and for the exact
    // class.
    EXPECT_EQ(FindComponentOfClass(gameObject, kRendererID), nullptr);
    EXPECT_EQ(FindComponentOfExactClass(gameObject, kMeshRendererID), nullptr);

    // Each side of the load repairs the entry.
    LogCapture log;
    // The plus sign turns each lambda into a plain function pointer, which gives the list a single
    // element type. The first check repairs from the game object's side, the second from the
    // component's.
    for (void (*check)(GameObject&, Component&) :
         {+[](GameObject& owner, Component&) { owner.CheckConsistency(); },
          +[](GameObject&, Component& component) { component.CheckConsistency(); }})
    {
        // The wrong class ID is put back each time, as the check before has already mended it. Two
        // rounds therefore log two messages.
        gameObject.GetComponentContainerInternal()[0].classID = kMeshRendererID;
        check(gameObject, transform);
        EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kTransformID);
        EXPECT_EQ(FindComponentOfExactClass(gameObject, kTransformID), &transform);
    }
    EXPECT_EQ(log.Count("Component Transform is listed as MeshRenderer on its game object. Fixing!"), 2);
    EXPECT_EQ(log.Count("Transform component could not be found"), 0);
    gameObject.GetComponentContainerInternal().clear();
}

TEST_F(GameObjectState, ComponentMissingFromItsListIsAddedBackAtTheEnd)
{
    GameObject& gameObject = Make();
    Component& transform = MakeComponent(kTransformID);
    Component& camera = MakeComponent(kCameraID);
    gameObject.AddComponentInternal(&transform);
    // Sets only the component's side of the link, so the camera names a game object whose list
    // lacks it.
    camera.SetGameObjectInternal(&gameObject);
    LogCapture log;
    camera.CheckConsistency();
    EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component Camera. Fixing."), 1);
    EXPECT_EQ(gameObject.GetComponentIndex(&camera), 1);
    // A component linked correctly on both sides adds no message, so the total stays at one.
    transform.CheckConsistency();
    EXPECT_EQ(log.Messages().size(), 1u);
    gameObject.GetComponentContainerInternal().clear();
}
