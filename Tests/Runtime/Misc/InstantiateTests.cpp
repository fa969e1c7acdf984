/*
 * Tests how objects are cloned, from the parts up to the whole. The first two tests take a table
 * that maps source IDs to clone IDs and a memory writer that works in 256-byte blocks, each on its
 * own. The fixture tests then build small scenes, pass a component, game object or asset to
 * Instantiate or CloneObject, and compare the result with the source. Those that need a deeper
 * scene call BuildHierarchy first, which fills the fixture's pointers; the others build their own
 * objects.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "ComponentTestEnvironment.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Misc/Instantiate.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using Names = std::vector<std::string>;
using Filter = TestPlainComponent;
using Light = TestComponent<kLightID, TestBehaviourBase>;

// Compares axis by axis, with a tolerance of 1e-5 that absorbs rounding from composing positions
// along a parent chain. A NaN on either side compares as not near.
bool Near(const Vector3f& a, const Vector3f& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// ---- The remap table ------------------------------------------------------------------------------
TEST(TempRemapTable, OrdersBySourceAndKeepsTheFirstPairOfASource)
{
    // Sources go in unsorted and 4 goes in twice. Iteration has to give ascending order, negative
    // IDs first, and the second pair for 4 is dropped, so its clone stays 40 and not 41.
    TempRemapTable table;
    table.Insert(-10, -100);
    table.Insert(4, 40);
    table.Insert(-30, -300);
    table.Insert(4, 41);
    table.Insert(2, 20);
    std::vector<int32_t> sources;
    for (const TempRemapPair& pair : table)
        sources.push_back(pair.source);
    EXPECT_EQ(sources, (std::vector<int32_t>{-30, -10, 2, 4}));
    ASSERT_NE(table.Find(4), nullptr);
    EXPECT_EQ(table.Find(4)->clone, 40);
    EXPECT_EQ(table.Find(3), nullptr);

    // An ID the table lacks comes back unchanged: -40 stays -40 and 0 stays 0. This is what lets a
    // reference to something outside the cloned set keep pointing at the original.
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-30, 0), -300);
    EXPECT_EQ(functor.GenerateInstanceID(-40, 0), -40);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);
}

// ---- The block writer -------------------------------------------------------------------------------
TEST(BlockMemoryCacheWriter, GrowsByLockingAndCutsToTheWrittenSize)
{
    BlockMemoryCacheWriter writer(kMemIOTemp);
    EXPECT_EQ(writer.GetCacheSize(), 256);
    EXPECT_EQ(writer.GetPathName(), "MemoryStream");
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Locking block 3 of a fresh writer has to create the blocks before it too, so blocks 0 to 3
    // exist afterwards, four in all. The returned range spans one whole block.
    writer.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(writer.GetBlocks().size(), 4u);
    EXPECT_EQ(end - begin, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(begin) % 16, 0u);
    EXPECT_EQ(writer.GetLockCount(), 1);
    writer.UnlockCacheBlock(3);
    EXPECT_EQ(writer.GetLockCount(), 0);

    writer.LockCacheBlock(0, &begin, &end);
    begin[0] = 0x5A;
    writer.UnlockCacheBlock(0);
    uint8_t* firstBlock = writer.GetBlocks()[0];
    // 300 bytes need two blocks of 256, so blocks 2 and 3 are released while the file length stays
    // the exact 300.
    EXPECT_TRUE(writer.CompleteWriting(300));
    EXPECT_EQ(writer.GetFileLength(), 300u);
    EXPECT_EQ(writer.GetBlocks().size(), 2u);
    // Blocks that stay keep their bytes.
    EXPECT_EQ(writer.GetBlocks()[0], firstBlock);
    EXPECT_EQ(firstBlock[0], 0x5A);
    // A length of zero still leaves one block in place.
    EXPECT_TRUE(writer.CompleteWriting(0));
    EXPECT_EQ(writer.GetBlocks().size(), 1u);

    // The capture starts here, so the count below covers this one call. An unsupported request
    // gives null and one logged message.
    LogCapture log;
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.Count("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1);
}

// ---- Instantiation ----------------------------------------------------------------------------------
class InstantiateTest : public ComponentFixture
{
protected:
    // Root (Transform, MeshFilter) with children A (Transform, Light) and B
    // (Transform, MeshFilter), A with child A1 (Transform, MeshFilter).
    void BuildHierarchy()
    {
        // A is made before B, and the tests rely on it: child 0 of Root is A and child 1 is B.
        root = &MakeTransform("Root");
        a = &MakeTransform("A", root);
        a1 = &MakeTransform("A1", a);
        b = &MakeTransform("B", root);
        rootFilter = &AddAs<Filter>(root->GetGameObject(), kMeshFilterID);
        aLight = &AddAs<Light>(a->GetGameObject(), kLightID);
        a1Filter = &AddAs<Filter>(a1->GetGameObject(), kMeshFilterID);
        bFilter = &AddAs<Filter>(b->GetGameObject(), kMeshFilterID);
        // The material belongs to no game object, so the tests can use it as a reference target
        // that lies outside the hierarchy.
        material =
            static_cast<TestMaterial*>(CreateObjectFromClassID(kMaterialID, 0, kMemBaseObject, kCreateAndRegister));
        material->SetName("Stone");
        // Different axes are used for A and A1, so a position composed through both parents can be
        // told from either one alone: A1 sits at Root plus (1, 2, 0).
        a->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
        a1->SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    }

    // The index has to be below the child count, and the child has to be attached to a game
    // object, since both are dereferenced without a check.
    static GameObject& ChildObject(Transform& transform, int index)
    {
        return transform.GetChild(index).GetGameObject();
    }

    // Null until BuildHierarchy runs. These are plain pointers into the scene and own nothing.
    Transform* root = nullptr;
    Transform* a = nullptr;
    Transform* a1 = nullptr;
    Transform* b = nullptr;
    Filter* rootFilter = nullptr;
    Light* aLight = nullptr;
    Filter* a1Filter = nullptr;
    Filter* bFilter = nullptr;
    TestMaterial* material = nullptr;
};

// Follows four references through one clone call: component to component and component to game
// object inside the hierarchy, and two that leave it. The first two must move to the clones, the
// others must stay.
TEST_F(InstantiateTest, ComponentIsClonedWithItsWholeHierarchy)
{
    BuildHierarchy();
    // Internal references point into the hierarchy; one points outside it.
    a1Filter->value = 7;
    // The target sits in the parent of the object that holds the reference, so remapping has to
    // work across game objects and not just within one.
    a1Filter->reference = PPtr<Object>(aLight);
    bFilter->reference = PPtr<Object>(material);
    rootFilter->reference = PPtr<Object>(&b->GetGameObject());
    // Outside is referenced by a cloned light and becomes Root's parent, yet neither link may pull
    // it into the clone.
    Transform& outside = MakeTransform("Outside");
    aLight->reference = PPtr<Object>(&outside);
    // Cloning a child detaches the clone from the source's parent.
    root->SetParent(&outside, 0);

    // The argument is a component, and the result is the matching component of the clone rather
    // than its game object. The whole hierarchy is still copied, starting at the component's game
    // object.
    Object* clone = Instantiate(*rootFilter, Vector3f(5.0f, 6.0f, 7.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, rootFilter);
    Filter& cloneFilter = *static_cast<Filter*>(clone);
    GameObject& cloneRoot = cloneFilter.GetGameObject();
    // The suffix goes on the root of the clone; the children keep their plain names, as checked
    // below.
    EXPECT_STREQ(cloneRoot.GetName(), "Root(Clone)");
    EXPECT_STREQ(root->GetGameObject().GetName(), "Root");
    EXPECT_EQ(ComponentClassNames(cloneRoot), (Names{"Transform", "MeshFilter"}));

    Transform& cloneTransform = *GetTransform(cloneRoot);
    EXPECT_EQ(cloneTransform.GetParent(), nullptr);
    ASSERT_EQ(cloneTransform.GetChildrenCount(), 2);
    GameObject& cloneA = ChildObject(cloneTransform, 0);
    GameObject& cloneB = ChildObject(cloneTransform, 1);
    EXPECT_STREQ(cloneA.GetName(), "A");
    EXPECT_STREQ(cloneB.GetName(), "B");
    EXPECT_NE(&cloneA, &a->GetGameObject());
    ASSERT_EQ(GetTransform(cloneA)->GetChildrenCount(), 1);
    GameObject& cloneA1 = ChildObject(*GetTransform(cloneA), 0);
    EXPECT_EQ(GetTransform(cloneA1)->GetParent(), GetTransform(cloneA));
    // Only the root of the clone takes the requested position. A1 keeps its local offset from its
    // parent.
    EXPECT_TRUE(Near(GetTransform(cloneA1)->GetLocalPosition(), Vector3f(0.0f, 2.0f, 0.0f)));

    Filter& cloneA1Filter = *static_cast<Filter*>(FindComponentOfExactClass(cloneA1, kMeshFilterID));
    Filter& cloneBFilter = *static_cast<Filter*>(FindComponentOfExactClass(cloneB, kMeshFilterID));
    Light& cloneALight = *static_cast<Light*>(FindComponentOfExactClass(cloneA, kLightID));
    EXPECT_EQ(cloneA1Filter.value, 7);
    EXPECT_EQ(cloneA1Filter.GetGameObjectPtr(), &cloneA1);
    // The ID stored in A1's filter was the source light's; in the clone it must be the cloned
    // light's.
    EXPECT_EQ(cloneA1Filter.reference.GetInstanceID(), cloneALight.GetInstanceID());
    EXPECT_EQ(cloneFilter.reference.GetInstanceID(), cloneB.GetInstanceID());
    // The material and Outside were not cloned, so these two references still carry the original
    // IDs.
    EXPECT_EQ(cloneBFilter.reference.GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(cloneALight.reference.GetInstanceID(), outside.GetInstanceID());
    // The sources are untouched.
    EXPECT_EQ(a1Filter->reference.GetInstanceID(), aLight->GetInstanceID());
    EXPECT_EQ(root->GetParent(), &outside);
}

TEST_F(InstantiateTest, PlacementHappensBeforeAnyCloneWakes)
{
    BuildHierarchy();
    // Drops whatever was recorded while the sources were built, so the awake events below come
    // from the clones alone.
    TestEvents().clear();
    Object* clone = Instantiate(root->GetGameObject(), Vector3f(5.0f, 6.0f, 7.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    GameObject& cloneRoot = *static_cast<GameObject*>(clone);
    EXPECT_TRUE(Near(GetTransform(cloneRoot)->GetPosition(), Vector3f(5.0f, 6.0f, 7.0f)));
    // Walks child 0 of the cloned root, which is A, and then child 0 of that, which is A1.
    GameObject& cloneA1 = ChildObject(*GetTransform(ChildObject(*GetTransform(cloneRoot), 0)), 0);
    Filter& cloneA1Filter = *static_cast<Filter*>(FindComponentOfExactClass(cloneA1, kMeshFilterID));
    Filter& cloneRootFilter = *static_cast<Filter*>(FindComponentOfExactClass(cloneRoot, kMeshFilterID));
    EXPECT_TRUE(Near(cloneRootFilter.positionAtAwake, Vector3f(5.0f, 6.0f, 7.0f)));
    // A1 must already see the placed root when it wakes: (5, 6, 7) + (1, 0, 0) + (0, 2, 0) = (6,
    // 8, 7). Waking before placement would record a position based on the source root's instead.
    EXPECT_TRUE(Near(cloneA1Filter.positionAtAwake, Vector3f(6.0f, 8.0f, 7.0f)));
    // Each clone wakes once, with mode 4, after the names were given.
    Names awoken = TestEventsStartingWith("awake");
    // Sorted because the test fixes which clones wake and how often, not in which order.
    std::sort(awoken.begin(), awoken.end());
    EXPECT_EQ(awoken, (Names{"awake A Light 4", "awake A1 MeshFilter 4", "awake B MeshFilter 4",
                             "awake Root(Clone) MeshFilter 4"}));
    EXPECT_TRUE(cloneRoot.IsActive());
    EXPECT_TRUE(cloneA1.IsActive());
    Light& cloneLight =
        *static_cast<Light*>(FindComponentOfExactClass(ChildObject(*GetTransform(cloneRoot), 0), kLightID));
    EXPECT_TRUE(cloneLight.IsAddedToManager());
}

// The flags are set on the source root before cloning, so a plain copy of its state would carry
// the 5 over to the clone.
TEST_F(InstantiateTest, HideFlagsOfClonesAreCleared)
{
    BuildHierarchy();
    root->GetGameObject().SetHideFlags(5);
    Object* clone = CloneObject(root->GetGameObject());
    ASSERT_NE(clone, nullptr);
    GameObject& cloneRoot = *static_cast<GameObject*>(clone);
    EXPECT_EQ(cloneRoot.GetHideFlags(), 0);
    EXPECT_EQ(GetTransform(cloneRoot)->GetHideFlags(), 0);
    EXPECT_STREQ(cloneRoot.GetName(), "Root(Clone)");
}

TEST_F(InstantiateTest, AssetIsClonedAloneAndUnplaced)
{
    TestMaterial& source =
        *static_cast<TestMaterial*>(CreateObjectFromClassID(kMaterialID, 0, kMemBaseObject, kCreateAndRegister));
    source.SetName("Stone");
    source.value = 42;
    source.SetHideFlags(1);
    // With class 0 and no output list the call serves as a count of objects. It is taken after the
    // source exists, so a rise of exactly one shows that nothing else was cloned along.
    const size_t before = Object::FindObjectsOfType(0, nullptr);
    // A material has no transform, so the position and rotation are accepted and have no effect.
    Object* clone = Instantiate(source, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Object::FindObjectsOfType(0, nullptr), static_cast<int>(before) + 1);
    TestMaterial& cloneMaterial = *static_cast<TestMaterial*>(clone);
    EXPECT_EQ(cloneMaterial.value, 42);
    EXPECT_STREQ(cloneMaterial.GetName(), "Stone(Clone)");
    EXPECT_EQ(cloneMaterial.GetHideFlags(), 0);
    // The clone gets a negative instance ID of its own.
    EXPECT_LT(cloneMaterial.GetInstanceID(), 0);
}

TEST_F(InstantiateTest, GameObjectWithoutTransformIsClonedWithoutPlacement)
{
    GameObject& bare = MakeGameObject("Bare");
    // Created and attached by hand, so the game object ends up with this one component and no
    // Transform.
    Filter& filter =
        *static_cast<Filter*>(CreateObjectFromClassID(kMeshFilterID, 0, kMemBaseObject, kCreateAndRegister));
    bare.AddComponentInternal(&filter);
    filter.value = 3;
    Object* clone = Instantiate(bare, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    GameObject& cloneObject = *static_cast<GameObject*>(clone);
    // The clone must not gain a Transform just because a position was passed in.
    EXPECT_EQ(ComponentClassNames(cloneObject), (Names{"MeshFilter"}));
    EXPECT_EQ(static_cast<Filter&>(cloneObject.GetComponentAtIndex(0)).value, 3);
    EXPECT_EQ(GetTransform(cloneObject), nullptr);
}

// With no game object to start from, the component itself is the whole set to clone, and its copy
// has no owner either.
TEST_F(InstantiateTest, ComponentWithoutGameObjectIsClonedAlone)
{
    Filter& lonely =
        *static_cast<Filter*>(CreateObjectFromClassID(kMeshFilterID, 0, kMemBaseObject, kCreateAndRegister));
    lonely.value = 9;
    Object* clone = Instantiate(lonely, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<Filter*>(clone)->value, 9);
    EXPECT_EQ(static_cast<Filter*>(clone)->GetGameObjectPtr(), nullptr);
}

TEST_F(InstantiateTest, ChildrenAndComponentsThatCannotBeResolvedAreSkipped)
{
    BuildHierarchy();
    // A child transform that belongs to no game object, and one that is gone.
    Transform& orphan =
        *static_cast<Transform*>(CreateObjectFromClassID(kTransformID, 0, kMemBaseObject, kCreateAndRegister));
    orphan.Reset();
    // The orphan resolves to a live Transform but leads to no game object, while the entry after
    // it resolves to nothing. Cloning has to pass over both kinds.
    root->GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&orphan));
    DeferredObjectPtr<Transform> gone;
    gone.SetInstanceIDUnresolved(-999996);
    root->GetChildrenInternal().push_back(gone);
    // A component entry whose object is gone as well.
    GameObject::ComponentPair missing;
    missing.classID = kLightID;
    missing.component.SetInstanceIDUnresolved(-999994);
    // Appended last, so the pop_back at the end of the test removes exactly this entry.
    a1->GetGameObject().GetComponentContainerInternal().push_back(missing);

    Object* clone = Instantiate(root->GetGameObject(), Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    Transform& cloneTransform = *GetTransform(*static_cast<GameObject*>(clone));
    // The source root lists four children here; only A and B can be followed, and they keep their
    // order.
    ASSERT_EQ(cloneTransform.GetChildrenCount(), 2);
    EXPECT_STREQ(ChildObject(cloneTransform, 0).GetName(), "A");
    EXPECT_STREQ(ChildObject(cloneTransform, 1).GetName(), "B");
    GameObject& cloneA1 = ChildObject(*GetTransform(ChildObject(cloneTransform, 0)), 0);
    EXPECT_EQ(ComponentClassNames(cloneA1), (Names{"Transform", "MeshFilter"}));
    // Cuts the child list back to A and B and then drops the dead component entry, which leaves
    // the source as BuildHierarchy made it.
    root->GetChildrenInternal().resize(2);
    a1->GetGameObject().GetComponentContainerInternal().pop_back();
}

TEST_F(InstantiateTest, ScriptCloneHasItsScriptBeforeItsDataIsRead)
{
    FakeScripting& scripting = FakeScripting::Get();
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &scripting.NativeClass(kMonoBehaviourID));
    Object& script = scripting.MakeScript(&mover);
    Transform& hero = MakeTransform("Hero");
    TestMonoBehaviour& behaviour = AddAs<TestMonoBehaviour>(hero.GetGameObject(), kMonoBehaviourID, &script);
    behaviour.value = 11;
    // Forgets calls made while the source was set up, so the one entry expected below belongs to
    // the clone.
    scripting.setScriptCalls.clear();
    // Starts at -1, a value neither the default 0 nor the source's 11, so a hook that never ran
    // would show up.
    int valueWhenScriptSet = -1;
    scripting.onSetScript = [&valueWhenScriptSet](Component& component)
    { valueWhenScriptSet = static_cast<TestMonoBehaviour&>(component).value; };
    Object* clone = Instantiate(behaviour, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity());
    ASSERT_NE(clone, nullptr);
    TestMonoBehaviour& cloneBehaviour = *static_cast<TestMonoBehaviour*>(clone);
    EXPECT_EQ(scripting.setScriptCalls, (Names{"Mover"}));
    // Zero means the script was set while the clone still held its default. The 11 arrives
    // afterwards, once the object knows its script and so which data to read.
    EXPECT_EQ(valueWhenScriptSet, 0);
    EXPECT_EQ(cloneBehaviour.value, 11);
    EXPECT_EQ(cloneBehaviour.script.GetInstanceID(), script.GetInstanceID());
}

// Covers two extremes of copied state: a name of 1000 characters, longer than three 256-byte
// blocks, and a component that contributes no bytes. Both must come through without shifting the
// data of their neighbours.
TEST_F(InstantiateTest, LongAndEmptyStatesCrossBlockBoundaries)
{
    Transform& hero = MakeTransform("Hero");
    const std::string longName(1000, 'n');
    hero.GetGameObject().SetName(longName.c_str());
    // Writes no bytes at all in a copy.
    Object& fieldless = *CreateObjectFromClassID(kLODGroupID, 0, kMemBaseObject, kCreateAndRegister);
    hero.GetGameObject().AddComponentInternal(static_cast<Component*>(&fieldless));
    Object* clone = CloneObject(hero.GetGameObject());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(std::string(clone->GetName()), longName + "(Clone)");
    EXPECT_EQ(ComponentClassNames(*static_cast<GameObject*>(clone)), (Names{"Transform", "LODGroup"}));
}

TEST_F(InstantiateTest, CloneDestroyedWhileAwakeGivesNull)
{
    Transform& hero = MakeTransform("Hero");
    Light& light = AddAs<Light>(hero.GetGameObject(), kLightID);
    LogCapture log;
    // The hook acts only on the name "Hero(Clone)", so the source is spared. It destroys the whole
    // game object, and the cloned light with it.
    OnTestAwake() = [](Component& component)
    {
        if (std::string(component.GetName()) == "Hero(Clone)")
            DestroyObjectChecked(component.GetGameObjectPtr(), false);
    };
    // The clone is gone by the time the call returns, so the result has to be null and not a
    // pointer to a destroyed light.
    EXPECT_EQ(Instantiate(light, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity()), nullptr);
}
}
