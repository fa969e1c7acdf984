// Change masks through the hierarchy and the listener flag.
#include "TransformTestEnvironment.h"

namespace
{
using EventList = std::vector<std::pair<std::string, int>>;

class TransformNotification : public TransformFixture
{
protected:
    // Leaves out the load and deactivation events that the same components record, so a test
    // compares change masks alone.
    EventList Changes() const { return Events(RecordedEvent::kTransformChanged); }
};
}

TEST_F(TransformNotification, ListenerFlagFollowsTheComponentSet)
{
    Transform& transform = MakeTransform("T");
    EXPECT_FALSE(transform.HasChangeListeners());
    AddComponent<RecordingListener>(transform.GetGameObject());
    EXPECT_TRUE(transform.HasChangeListeners());
    EXPECT_EQ(transform.GetGameObject().GetSupportedMessages() & kSupportsTransformChanged, kSupportsTransformChanged);
    GameObject& gameObject = transform.GetGameObject();
    // The listener was added last, so it has the highest index. Removing it must update the flag,
    // or changes would still be reported for a listener that is gone.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
    EXPECT_FALSE(transform.HasChangeListeners());
}

TEST_F(TransformNotification, DescendantsSeeThePositionBitAdded)
{
    Transform& parent = MakeTransform("P");
    Transform& child = MakeTransform("C", &parent);
    AddComponent<RecordingListener>(parent.GetGameObject());
    AddComponent<RecordingListener>(child.GetGameObject());
    RecordedEvents().clear();
    parent.SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 1.0f));
    // P reports its rotation as 2. For C that also moves its world position, so bit 1 is added: 2
    // + 1 = 3.
    const EventList expected = {{"P", 2}, {"C", 3}};
    EXPECT_EQ(Changes(), expected);
}

TEST_F(TransformNotification, WalkContinuesThroughTransformsWithoutListeners)
{
    Transform& root = MakeTransform("R");
    Transform& middle = MakeTransform("M", &root);
    Transform& leaf = MakeTransform("L", &middle);
    AddComponent<RecordingListener>(leaf.GetGameObject());
    RecordedEvents().clear();
    root.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // M has no listener, but the walk must not stop there. A scale change is 11, which already
    // contains bit 1, so L receives the same number.
    const EventList expected = {{"L", 11}};
    EXPECT_EQ(Changes(), expected);
}

TEST_F(TransformNotification, ReparentingWithTheWorldPoseSendsFourMasks)
{
    Transform& oldParent = MakeTransform("O");
    Transform& newParent = MakeTransform("N");
    Transform& top = MakeTransform("T", &oldParent);
    Transform& below = MakeTransform("B", &top);
    AddComponent<RecordingListener>(top.GetGameObject());
    AddComponent<RecordingListener>(below.GetGameObject());
    AddComponent<RecordingListener>(oldParent.GetGameObject());
    AddComponent<RecordingListener>(newParent.GetGameObject());
    RecordedEvents().clear();

    ASSERT_TRUE(top.SetParent(&newParent));
    // Keeping the world pose sends the masks 2, 1, 11 and 32 one after the other, each first to T
    // and then to B. With bit 1 added B sees 3, 1, 11 and 33. Neither parent has an entry,
    // although both listen.
    const EventList expected = {{"T", 2}, {"B", 3}, {"T", 1}, {"B", 1}, {"T", 11}, {"B", 11}, {"T", 32}, {"B", 33}};
    EXPECT_EQ(Changes(), expected);

    RecordedEvents().clear();
    ASSERT_TRUE(top.SetParent(&oldParent, 0));
    // Without the world pose everything arrives as one change: 11 and 32 combine to 43, which
    // already contains bit 1.
    const EventList withoutPose = {{"T", 43}, {"B", 43}};
    EXPECT_EQ(Changes(), withoutPose);

    // A root moved to no parent still reports.
    RecordedEvents().clear();
    ASSERT_TRUE(newParent.SetParent(nullptr));
    // The four masks again, once each, because T has moved away and N has no child left.
    EXPECT_EQ(Changes().size(), 4u);
}

TEST_F(TransformNotification, SettersReportTheirMasks)
{
    Transform& transform = MakeTransform("T");
    AddComponent<RecordingListener>(transform.GetGameObject());
    RecordedEvents().clear();
    transform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    transform.SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    transform.SetRotation(Quaternionf(0.0f, 0.0f, 1.0f, 1.0f));
    transform.SetLocalEulerAngles(Vector3f(10.0f, 0.0f, 0.0f));
    transform.SetPositionAndRotation(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity());
    transform.RotateAroundLocal(Vector3f(0.0f, 1.0f, 0.0f), 0.5f);
    transform.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    transform.MoveLocalPointTo(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f));
    transform.Reset();
    // One entry per setter, in call order. Setting position and rotation together sends a single
    // 3, not a 1 and a 2, and a local setter reports the same mask as its world version.
    const EventList expected = {{"T", 1}, {"T", 1}, {"T", 2}, {"T", 2}, {"T", 3}, {"T", 2}, {"T", 11}, {"T", 1}, {"T", 43}};
    EXPECT_EQ(Changes(), expected);
}

TEST_F(TransformNotification, ZeroAxisAndNoNotifyChangeNothingVisible)
{
    Transform& parent = MakeTransform("P");
    Transform& child = MakeTransform("C", &parent);
    AddComponent<RecordingListener>(child.GetGameObject());
    // Fills the matrix cache, so the check at the end can tell whether it was kept.
    child.GetLocalToWorldMatrix();
    RecordedEvents().clear();
    const Quaternionf before = child.GetLocalRotation();
    child.RotateAround(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    // An axis this short is treated like a zero axis: the rotation stays exactly the same and no
    // event is sent.
    child.RotateAroundLocal(Vector3f(0.001f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(child.GetLocalRotation(), before);
    child.SetPositionAndRotationNoNotify(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf::identity());
    EXPECT_TRUE(Changes().empty());
    // The position was written, but the cached matrix is still in place, so callers of the silent
    // setter must handle the cache and the listeners themselves.
    EXPECT_TRUE(child.HasCachedMatrix());
    EXPECT_EQ(child.GetLocalPosition().x, 5.0f);
}

TEST_F(TransformNotification, BroadcastReachesTheSubtreeInPreOrder)
{
    Transform& root = MakeTransform("R");
    Transform& first = MakeTransform("A", &root);
    MakeTransform("A1", &first);
    MakeTransform("B", &root);
    // Listeners are added after the hierarchy is complete. A plain name is found at any depth as
    // long as the object is active, so A1 needs no full path.
    for (const char* name : {"R", "A", "A1", "B"})
    {
        Transform* transform = FindActiveGameObjectWithPath(name);
        ASSERT_NE(transform, nullptr);
        AddComponent<RecordingListener>(transform->GetGameObject());
    }
    RecordedEvents().clear();
    MessageData data(7);
    root.BroadcastMessageAny(kOnTransformChanged, data);
    // A broadcast hands the 7 on unchanged; bit 1 is added only when a transform change walks
    // down. A1 comes before B because each subtree is finished before the next sibling.
    const EventList expected = {{"R", 7}, {"A", 7}, {"A1", 7}, {"B", 7}};
    EXPECT_EQ(Changes(), expected);
}

TEST_F(TransformNotification, AwakeFromAFileSendsNothingWhileActivationSendsScale)
{
    Transform& transform = MakeTransform("T");
    AddComponent<RecordingListener>(transform.GetGameObject());
    // Caches the matrix, so the awake below has something to drop.
    transform.GetLocalToWorldMatrix();
    RecordedEvents().clear();
    // Waking with mode 3 drops the cached matrix but tells no listener.
    transform.FinishLoad(3);
    EXPECT_TRUE(Changes().empty());
    EXPECT_FALSE(transform.HasCachedMatrix());

    transform.GetGameObject().Deactivate(0);
    RecordedEvents().clear();
    transform.GetGameObject().Activate();
    // Waking through activation does notify, with the same mask as a scale change.
    const EventList expected = {{"T", 11}};
    EXPECT_EQ(Changes(), expected);
}
