// Registration in the scene registry through the dirty list, its life cycle,
// the record refresh, and the visibility messages and listener events.
#include "FiltersTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
using RendererRegistration = FiltersFixture;

// The user data carries the listener's tag, which tells two registrations of this one function
// apart in the log. In these tests event 0 is becoming visible, 1 becoming invisible and 2 being
// destroyed.
void RecordEvent(void* userData, Object*, int32_t event)
{
    TestLog().push_back(std::string(static_cast<const char*>(userData)) + " event " + std::to_string(event));
}

// These are writable arrays because the user data is a plain void pointer, to which a string
// literal would not convert.
char kListenerA[] = "A";
char kListenerB[] = "B";
}

// Creating a renderer only links it into the dirty list. UpdateAllDirtyRenderers is what adds it
// to the scene, fills its record and unlinks it.
TEST_F(RendererRegistration, AwakeQueuesAndTheNextPassRegisters)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    // The layer is set while the renderer waits in the list, so the record made by the pass must
    // pick up 5.
    renderer.GetGameObject().SetLayer(5);
    EXPECT_TRUE(renderer.IsInDirtyList());
    EXPECT_FALSE(renderer.IsRegistered());

    Renderer::UpdateAllDirtyRenderers();
    ASSERT_TRUE(renderer.IsRegistered());
    EXPECT_FALSE(renderer.IsInDirtyList());
    const SceneNode& node = scene.GetRendererNode(renderer.GetSceneHandle());
    EXPECT_EQ(node.renderer, static_cast<BaseRenderer*>(&renderer));
    EXPECT_EQ(node.layer, 5u);
    EXPECT_FALSE(node.dirtyQueued);
    EXPECT_EQ(scene.GetRendererAABB(renderer.GetSceneHandle()).m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
    // Registering also writes the bounds, so the pass leaves no transform change pending.
    EXPECT_FALSE(renderer.IsTransformDirty());
}

TEST_F(RendererRegistration, DisablingRemovesAtOnceAndEnablingWaitsForThePass)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    renderer.AddEvent(&RecordEvent, kListenerA);
    Renderer::UpdateAllDirtyRenderers();
    ASSERT_TRUE(renderer.IsRegistered());

    // Removal cannot wait for a pass: the record is gone as soon as this call returns.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsRegistered());
    EXPECT_TRUE(scene.nodes.empty());
    // The update line comes from the first pass. Disabling sends the invisible event to the
    // listener although BecameVisible was not called here.
    EXPECT_EQ(TestLog(), std::vector<std::string>({"update R", "A event 1"}));

    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsRegistered());
    EXPECT_TRUE(renderer.IsInDirtyList());
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_TRUE(renderer.IsRegistered());
    EXPECT_EQ(scene.nodes.size(), 1u);
}

TEST_F(RendererRegistration, AnInactiveGameObjectIsRegisteredOnlyAfterActivation)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    GameObject& gameObject = renderer.GetGameObject();
    gameObject.Deactivate(Component::kNormalDeactivate);
    // Deactivating takes the waiting renderer out of the list, so the next pass does not reach it.
    EXPECT_FALSE(renderer.IsInDirtyList());
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_FALSE(renderer.IsRegistered());
    // Counting the calls shows that the registry was not even asked, which an unregistered
    // renderer alone would not prove.
    EXPECT_EQ(scene.addCalls, 0);

    gameObject.Activate();
    EXPECT_FALSE(renderer.IsRegistered());
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_TRUE(renderer.IsRegistered());
}

TEST_F(RendererRegistration, ALockedRegistryLeavesTheRendererOutUntilRelinked)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    scene.locked = true;
    // The pass unlinks the renderer even though the locked registry did not take it.
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_FALSE(renderer.IsRegistered());
    EXPECT_FALSE(renderer.IsInDirtyList());

    scene.locked = false;
    // Unlocking alone brings nothing back, because the renderer is no longer in the list. It has
    // to be linked again, as SetInDirtyList does below.
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_FALSE(renderer.IsRegistered());
    renderer.SetInDirtyList(true);
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_TRUE(renderer.IsRegistered());
}

TEST_F(RendererRegistration, ThePassRunsNewestFirstAndARelinkWaitsForTheNextPass)
{
    TestBoxRenderer& first = MakeRenderer("first");
    MakeRenderer("second");
    MakeRenderer("third");
    int ownUpdates = 0;
    // Relinks itself during its first update only. Doing so on each update would leave it queued
    // after every pass, and the final check would fail.
    first.onUpdate = [&](TestBoxRenderer& self) {
        if (++ownUpdates == 1)
            self.SetInDirtyList(true);
    };
    Renderer::UpdateAllDirtyRenderers();
    // New entries go to the front of the list, so the last renderer made is updated first. The
    // relinked one appears once, which shows that the running pass does not pick it up again.
    EXPECT_EQ(TestLog(), std::vector<std::string>({"update third", "update second", "update first"}));
    EXPECT_TRUE(first.IsInDirtyList());

    TestLog().clear();
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_EQ(TestLog(), std::vector<std::string>({"update first"}));
    EXPECT_FALSE(first.IsInDirtyList());
}

TEST_F(RendererRegistration, BoundsChangesQueueTheHandleOnceUntilRefreshed)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    Renderer::UpdateAllDirtyRenderers();
    const SceneHandle handle = renderer.GetSceneHandle();

    // Two moves and an explicit BoundsChanged leave a single handle in the queue, because
    // dirtyQueued is already set after the first of them.
    TransformOf(renderer).SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    TransformOf(renderer).SetLocalPosition(Vector3f(4.0f, 0.0f, 0.0f));
    renderer.BoundsChanged();
    EXPECT_EQ(scene.dirtyHandles, std::vector<SceneHandle>({handle}));
    EXPECT_TRUE(scene.GetRendererNode(handle).dirtyQueued);
    EXPECT_TRUE(renderer.IsTransformDirty());
    // A registered renderer needs no dirty-list entry for a move.
    EXPECT_FALSE(renderer.IsInDirtyList());

    // Linking the renderer by hand makes the next pass refresh its record, which rewrites the
    // bounds and clears the queued mark.
    renderer.SetInDirtyList(true);
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_FALSE(scene.GetRendererNode(handle).dirtyQueued);
    EXPECT_EQ(scene.GetRendererAABB(handle).m_Center, Vector3f(4.0f, 0.0f, 0.0f));
    renderer.BoundsChanged();
    // The pass clears the mark but does not empty dirtyHandles, so the handle is added a second
    // time and the size becomes 2.
    EXPECT_EQ(scene.dirtyHandles.size(), 2u);
}

TEST_F(RendererRegistration, LayerAndMessageBitsUpdateTheRecordAtOnce)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    Renderer::UpdateAllDirtyRenderers();
    SceneNode& node = scene.GetRendererNode(renderer.GetSceneHandle());

    renderer.GetGameObject().SetLayer(9);
    MessageData data;
    // The message is sent by hand here; its handler copies the new layer into the record without
    // waiting for a pass.
    SendComponentMessage(renderer.GetGameObject(), kOnLayersChanged, data);
    EXPECT_EQ(node.layer, 9u);

    renderer.SupportedMessagesDidChange(kSupportsWillRenderObject);
    EXPECT_TRUE(node.needsWillRenderCallback);
    // The argument is the full set of supported messages, not an addition to it. Leaving out the
    // will-render bit therefore clears the flag.
    renderer.SupportedMessagesDidChange(kSupportsTransformChanged);
    EXPECT_FALSE(node.needsWillRenderCallback);
}

TEST_F(RendererRegistration, RemovalMovesTheLastRecordAndTellsItsRenderer)
{
    TestBoxRenderer& a = MakeRenderer("A");
    TestBoxRenderer& b = MakeRenderer("B");
    TestBoxRenderer& c = MakeRenderer("C");
    Renderer::UpdateAllDirtyRenderers();
    // The pass runs newest first, so C gets handle 0, B gets 1 and A gets 2.
    ASSERT_EQ(a.GetSceneHandle(), 2);
    ASSERT_EQ(c.GetSceneHandle(), 0);

    // Hiding C frees slot 0 and the last record, A's at 2, moves into it. A must be told its new
    // handle, or it would go on using a slot that is gone. B stays at 1, so a handle kept across a
    // removal may no longer fit.
    c.SetVisible(false);
    EXPECT_EQ(a.GetSceneHandle(), 0);
    EXPECT_EQ(scene.GetRendererNode(0).renderer, static_cast<BaseRenderer*>(&a));
    EXPECT_EQ(b.GetSceneHandle(), 1);
}

TEST_F(RendererRegistration, ListenersAreCalledNewestFirstAndRemovedByPair)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    renderer.AddEvent(&RecordEvent, kListenerA);
    renderer.AddEvent(&RecordEvent, kListenerB);
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    EXPECT_EQ(TestLog(), std::vector<std::string>({"B event 0", "A event 0"}));

    TestLog().clear();
    // Both listeners use the same function, so the user data decides which one is removed.
    renderer.RemoveEvent(&RecordEvent, kListenerB);
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ(TestLog(), std::vector<std::string>({"A event 1"}));
}

TEST_F(RendererRegistration, VisibleMessagesPrecedeOrFollowTheEventsAsOrdered)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    std::string error;
    ASSERT_NE(AddComponentChecked(renderer.GetGameObject(), kVisibilityRecorderID, nullptr, error), nullptr);
    renderer.AddEvent(&RecordEvent, kListenerA);

    renderer.BecameVisible();
    renderer.BecameInvisible();
    // On becoming visible the listeners run before the message to the game object's components; on
    // becoming invisible the message goes first.
    EXPECT_EQ(TestLog(), std::vector<std::string>({"A event 0", "message OnBecameVisible R",
                                                   "message OnBecameInvisible R", "A event 1"}));
}

TEST_F(RendererRegistration, DestroyingASeenRendererSendsInvisibleThenDestroyed)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    std::string error;
    ASSERT_NE(AddComponentChecked(renderer.GetGameObject(), kVisibilityRecorderID, nullptr, error), nullptr);
    renderer.AddEvent(&RecordEvent, kListenerA);
    Renderer::UpdateAllDirtyRenderers();
    renderer.BecameVisible();
    TestLog().clear();

    DestroyObjectChecked(&renderer.GetGameObject());
    EXPECT_TRUE(scene.nodes.empty());
    // A renderer destroyed while visible first goes through the invisible steps, in the same order
    // as BecameInvisible, and then sends event 2.
    EXPECT_EQ(TestLog(), std::vector<std::string>({"message OnBecameInvisible R", "A event 1", "A event 2"}));
}

TEST_F(RendererRegistration, ARendererDestroyedWhileRegisteredLeavesNoRecord)
{
    TestBoxRenderer& other = MakeRenderer("Other");
    TestBoxRenderer& renderer = MakeRenderer("R");
    Renderer::UpdateAllDirtyRenderers();
    ASSERT_EQ(renderer.GetSceneHandle(), 0);

    // Just the renderer is destroyed and its game object lives on, so it is taken out of the
    // component list first. Otherwise the game object would keep a pointer to a destroyed
    // component.
    renderer.GetGameObject().RemoveComponentAtIndex(renderer.GetGameObject().GetComponentIndex(&renderer));
    DestroyEngineObject(&renderer);
    // Other was registered second, at handle 1. Removing record 0 moves it there, so its handle
    // must now be 0.
    ASSERT_EQ(scene.nodes.size(), 1u);
    EXPECT_EQ(scene.GetRendererNode(0).renderer, static_cast<BaseRenderer*>(&other));
    EXPECT_EQ(other.GetSceneHandle(), 0);
}

TEST_F(RendererRegistration, WithoutARegistryRenderersStayUnregistered)
{
    // With no scene to register in, the pass, a bounds change and disabling must each cope with
    // the null pointer, and the renderer must not stay in the list.
    rendering.scene = nullptr;
    TestBoxRenderer& renderer = MakeRenderer("R");
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_FALSE(renderer.IsRegistered());
    renderer.BoundsChanged();
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInDirtyList());
}

namespace
{
// The LOD groups are the cameras' own; a test group is an opaque address.
int gTestGroupStorage;
// The address serves for comparison alone. There is no LODGroup object behind it, so the hooks
// below must not read through it.
LODGroup* TestGroup()
{
    return reinterpret_cast<LODGroup*>(&gTestGroupStorage);
}

// Stands in for the camera code's lookup and returns fixed values, 3 and 6, that the test can find
// again in the scene record.
void TestLODMask(LODGroup& group, Renderer& renderer, uint32_t& index, uint32_t& mask)
{
    EXPECT_EQ(&group, TestGroup());
    index = 3;
    mask = 6;
    TestLog().push_back(std::string("lod mask ") + renderer.GetName());
}

void TestForgetRenderer(LODGroup&, Renderer& renderer)
{
    TestLog().push_back(std::string("lod forget ") + renderer.GetName());
}
}

TEST_F(RendererRegistration, TheLODGroupFillsTheRecordAndForgetsADestroyedRenderer)
{
    // Both hooks are set before the pass, since that is when the record asks for its LOD index and
    // mask.
    rendering.lodMask = &TestLODMask;
    rendering.forgetRenderer = &TestForgetRenderer;
    TestBoxRenderer& grouped = MakeRenderer("Grouped");
    TestBoxRenderer& single = MakeRenderer("Single");
    grouped.SetLODGroup(TestGroup());
    Renderer::UpdateAllDirtyRenderers();
    const SceneNode& node = scene.GetRendererNode(grouped.GetSceneHandle());
    EXPECT_EQ(node.lodGroupIndex, 3u);
    EXPECT_EQ(node.lodMask, 6u);
    // A renderer without a group keeps mask 0, so the values from the hook do not leak into its
    // record.
    EXPECT_EQ(scene.GetRendererNode(single.GetSceneHandle()).lodMask, 0u);

    TestLog().clear();
    DestroyObjectChecked(&grouped.GetGameObject());
    // Destroying the grouped renderer tells its group once. With no listener added, no event lines
    // appear beside it.
    EXPECT_EQ(TestLog(), std::vector<std::string>({"lod forget Grouped"}));
}
