// Parent and child links, re-parenting and its refusals, consistency repair
// and path lookups.
#include <cmath>
#include <string>

#include "TransformTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using TransformHierarchy = TransformFixture;

// Compares each axis on its own, so the tolerance bounds the error per component and not the
// distance.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b)
{
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1.
    // Comparing the components would fail for the second case.
    EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, 1e-4f);
}
}

TEST_F(TransformHierarchy, ReparentingUnderSelfOrDescendantIsRefused)
{
    Transform& root = MakeTransform("R");
    Transform& child = MakeTransform("C", &root);
    Transform& grandchild = MakeTransform("G", &child);
    LogCapture log;
    // Covers a grandchild, the transform itself and a direct child as the new parent. The third
    // call passes 0, so the check holds with and without keeping the world pose.
    EXPECT_FALSE(root.SetParent(&grandchild));
    EXPECT_FALSE(root.SetParent(&root));
    EXPECT_FALSE(child.SetParent(&grandchild, 0));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(grandchild.GetParent(), &child);
    EXPECT_EQ(child.GetChildrenCount(), 1);
    // These refusals are silent: callers learn of them only through the return value.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(TransformHierarchy, ReparentingOfAGameObjectBeingDestroyedIsRefused)
{
    Transform& root = MakeTransform("R");
    Transform& other = MakeTransform("O");
    // From here on O is refused both as a new parent and as the transform to be moved.
    other.GetGameObject().WillDestroyGameObject();
    EXPECT_FALSE(root.SetParent(&other));
    EXPECT_FALSE(other.SetParent(&root));
}

TEST_F(TransformHierarchy, KeepingTheWorldPoseUnderAScaledParentScalesTheChild)
{
    Transform& parent = MakeTransform("P");
    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    parent.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    parent.SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    Transform& child = MakeTransform("C", &parent);
    child.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    child.SetLocalScale(Vector3f(1.0f, 0.5f, 3.0f));
    // Read before the move, because afterwards the old parent no longer takes part in the result.
    const Vector3f worldPosition = child.GetPosition();
    const Quaternionf worldRotation = child.GetRotation();

    // Without a second argument SetParent keeps the world pose and works out new local values.
    ASSERT_TRUE(child.SetParent(nullptr));
    EXPECT_EQ(parent.GetChildrenCount(), 0);
    ExpectNear(child.GetPosition(), worldPosition);
    ExpectSameRotation(child.GetRotation(), worldRotation);
    // The scale of 2 from P moves into the child: (1, 0.5, 3) becomes (2, 1, 6).
    ExpectNear(child.GetLocalScale(), Vector3f(2.0f, 1.0f, 6.0f));
}

TEST_F(TransformHierarchy, ReparentingWithoutTheWorldPoseKeepsTheLocalValues)
{
    Transform& parent = MakeTransform("P");
    parent.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Transform& child = MakeTransform("C");
    child.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    // Passing 0 leaves the local values alone, so the world position shifts with the new parent: 1
    // + 10 = 11.
    ASSERT_TRUE(child.SetParent(&parent, 0));
    ExpectNear(child.GetLocalPosition(), Vector3f(1.0f, 0.0f, 0.0f));
    ExpectNear(child.GetPosition(), Vector3f(11.0f, 0.0f, 0.0f));
}

TEST_F(TransformHierarchy, KeepingTheWorldPoseUnderAFlatParentGivesZeroScale)
{
    Transform& parent = MakeTransform("P");
    // A scale of 0 on x cannot be divided out. The child then gets zero on all three axes, not
    // only on x.
    parent.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    Transform& child = MakeTransform("C");
    ASSERT_TRUE(child.SetParent(&parent));
    ExpectNear(child.GetLocalScale(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(TransformHierarchy, NewChildrenAreAppendedAndRemovalKeepsSiblingOrder)
{
    Transform& first = MakeTransform("P1");
    Transform& second = MakeTransform("P2");
    Transform& a = MakeTransform("a", &first);
    Transform& b = MakeTransform("b", &first);
    Transform& c = MakeTransform("c", &first);
    Transform& existing = MakeTransform("x", &second);
    // Taking b out of the middle closes the gap, so c moves from index 2 to 1. In the new parent b
    // goes behind the existing x.
    ASSERT_TRUE(b.SetParent(&second));
    ASSERT_EQ(first.GetChildrenCount(), 2);
    EXPECT_EQ(first.GetChildPtr(0), &a);
    EXPECT_EQ(first.GetChildPtr(1), &c);
    ASSERT_EQ(second.GetChildrenCount(), 2);
    EXPECT_EQ(second.GetChildPtr(0), &existing);
    EXPECT_EQ(second.GetChildPtr(1), &b);
    EXPECT_EQ(b.GetParent(), &second);
    EXPECT_EQ(&b.GetRoot(), &second);
    EXPECT_EQ(b.CountParents(), 1);
    // The first argument is the possible descendant and the second the ancestor, so swapping them
    // gives false.
    EXPECT_TRUE(IsChildOrSameTransform(b, second));
    EXPECT_FALSE(IsChildOrSameTransform(second, b));

    // One-sided: the parent's list loses c, but c still names its parent. A caller that wants c
    // fully detached has to deal with the other link as well.
    c.RemoveFromParent();
    EXPECT_EQ(first.GetChildrenCount(), 1);
    EXPECT_EQ(c.GetParent(), &first);
    EXPECT_EQ(first.FindChild(&c), first.end());
}

TEST_F(TransformHierarchy, PathLookups)
{
    // Two children share the name a; only the second has a child b, and the first has a child
    // whose name is a single dot.
    Transform& root = MakeTransform("PathRoot");
    Transform& s = MakeTransform("S", &root);
    Transform& firstA = MakeTransform("a", &root);
    Transform& secondA = MakeTransform("a", &root);
    Transform& b = MakeTransform("b", &secondA);
    Transform& dot = MakeTransform(".", &firstA);

    EXPECT_EQ(Transform::FindRelativeTransformWithPath(firstA, "../S"), &s);
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(firstA, ".."), &root);
    // A root has nothing above it, so a path that climbs past it fails as a whole instead of
    // staying at the root.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, ".."), nullptr);
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "../S"), nullptr);
    // Every child named a is tried until one has a child b.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "a/b"), &b);
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "a"), &firstA);
    // A single dot is an ordinary name and does not mean the current transform.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "a/."), &dot);
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "a/c"), nullptr);
    // Only a part that is exactly two dots climbs; here it is a name, and no child has it.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "..x"), nullptr);

    EXPECT_EQ(FindActiveGameObjectWithPath("/PathRoot/a/b"), &b);
    EXPECT_EQ(FindActiveGameObjectWithPath("PathRoot/S"), &s);
    // A leading slash leaves the start transform behind and searches from the roots.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(b, "/PathRoot/S"), &s);
    // Rooted searches start only at roots; plain ones at any active object.
    EXPECT_EQ(FindActiveGameObjectWithPath("/a/b"), nullptr);
    EXPECT_EQ(FindActiveGameObjectWithPath("a/b"), &b);
    // A slash with no name after it matches nothing, not even a root.
    EXPECT_EQ(FindActiveGameObjectWithPath("/"), nullptr);

    s.GetGameObject().Deactivate(0);
    // Searching by path considers active objects only, so S can no longer be found this way.
    EXPECT_EQ(FindActiveGameObjectWithPath("PathRoot/S"), nullptr);
    // The relative lookup does not look at the active state.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, "S"), &s);
}

TEST_F(TransformHierarchy, PathNestedDeeperThan2000GivesNull)
{
    Transform& root = MakeTransform("R");
    Transform& a = MakeTransform("a", &root);
    // Each "a/.." pair nests two levels without a deep hierarchy.
    std::string within;
    // 999 pairs nest 1998 levels and the last a makes 1999, just within the limit. With 1001 pairs
    // the path passes 2000 levels and the lookup gives up with null, although each step of it
    // exists.
    for (int i = 0; i < 999; ++i)
        within += "a/../";
    within += "a";
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, within.c_str()), &a);
    std::string beyond;
    for (int i = 0; i < 1001; ++i)
        beyond += "a/../";
    beyond += "a";
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, beyond.c_str()), nullptr);
    // The counter is back to zero afterwards.
    EXPECT_EQ(Transform::FindRelativeTransformWithPath(root, within.c_str()), &a);
}

TEST_F(TransformHierarchy, ConsistencyRepairsLoadedLinksAndValues)
{
    Transform& parent = MakeTransform("P");
    Transform& other = MakeTransform("O");
    Transform& stray = MakeTransform("S", &other);
    Transform& child = MakeTransform("C", &parent);

    // A loaded child list naming a transform whose parent is another one.
    parent.GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&stray));
    // And a loaded child that its parent does not list.
    parent.GetChildrenInternal().erase(parent.GetChildrenInternal().begin());
    // P now lists only S, which belongs to O, while C names P but is not listed. C also gets a
    // rotation of zero length and a position with two values that are not finite.
    child.SetLocalRotationWithoutNotification(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    child.SetLocalPositionWithoutNotification(Vector3f(std::nanf(""), 2.0f, INFINITY));

    LogCapture log;
    // C still names P, so its pass puts it back into P's list. The pass on P then drops S, which
    // has another parent, and C remains as the only child.
    child.CheckConsistency();
    parent.CheckConsistency();
    EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 1);
    EXPECT_NE(log.Console().find("(Filename: Runtime/Graphics/Transform Line: "), std::string::npos);
    ASSERT_EQ(parent.GetChildrenCount(), 1);
    EXPECT_EQ(parent.GetChildPtr(0), &child);
    // A zero quaternion describes no rotation and is replaced by the identity.
    EXPECT_EQ(child.GetLocalRotation(), Quaternionf::identity());
    // Position values are repaired one by one: x and z become 0, while the valid 2 in y survives.
    EXPECT_EQ(child.GetLocalPosition().x, 0.0f);
    EXPECT_EQ(child.GetLocalPosition().y, 2.0f);
    EXPECT_EQ(child.GetLocalPosition().z, 0.0f);

    // A child that cannot be resolved.
    parent.GetChildrenInternal().emplace_back();
    // An ID that belongs to no object. The entry is logged and dropped, and C stays in the list.
    parent.GetChildrenInternal().back().SetInstanceIDUnresolved(123456);
    parent.CheckConsistency();
    EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1);
    EXPECT_EQ(parent.GetChildrenCount(), 1);
}

// Damaged data can list a transform among the children of its own child, or
// of itself, while the parents say otherwise: a change walks down only to
// children that name it, so it ends, before the consistency pass drops them.
TEST_F(TransformHierarchy, ALoopOfChildListsTheParentsDenyIsNotWalked)
{
    Transform& root = MakeTransform("A");
    Transform& child = MakeTransform("B", &root);
    // B now lists its own parent A, and the next line makes A list itself. The parent links stay
    // correct: A has none, and B names A.
    child.GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&root));
    root.GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&root));
    root.FinishLoad(0);
    // This change is passed down through the child lists. Following each entry without checking
    // its parent link would go from A to B and back to A without end.
    root.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(child.GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));

    LogCapture log;
    child.CheckConsistency();
    root.CheckConsistency();
    // One message for A in the list of B and one for A in its own list. The valid link from A to B
    // stays.
    EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 2);
    EXPECT_EQ(child.GetChildrenCount(), 0);
    ASSERT_EQ(root.GetChildrenCount(), 1);
    EXPECT_EQ(root.GetChildPtr(0), &child);
}

// Damaged data can link transforms into a loop of parents; loading cuts it
// where it is found instead of walking it forever.
TEST_F(TransformHierarchy, LoadedLoopOfParentsIsCut)
{
    struct LoopCase
    {
        // A length of 1 is a transform that is its own parent.
        int length;
        bool checkFirst; // the consistency pass runs before the awake
    };
    // The length of 3 runs in both orders, because the consistency pass and the awake must each be
    // able to cut the loop.
    const LoopCase cases[] = {{1, false}, {2, false}, {3, true}, {3, false}};
    for (const LoopCase& loopCase : cases)
    {
        std::vector<Transform*> loop;
        for (int i = 0; i < loopCase.length; ++i)
            loop.push_back(&MakeTransform("L"));
        // Each one the parent of the next, the last the parent of the first.
        for (int i = 0; i < loopCase.length; ++i)
        {
            // With length 3 the links run 0 to 1, 1 to 2 and 2 to 0; with length 1 the remainder
            // makes the transform its own child.
            Transform& parent = *loop[i];
            Transform& child = *loop[(i + 1) % loopCase.length];
            parent.GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&child));
            // Both links are written directly because SetParent refuses to build a loop.
            child.GetParentReferenceInternal() = DeferredObjectPtr<Transform>(&parent);
        }
        // Below the loop, a child whose parent lies on it, linked as a file links it.
        Transform& below = MakeTransform("B");
        loop[0]->GetChildrenInternal().push_back(DeferredObjectPtr<Transform>(&below));
        below.GetParentReferenceInternal() = DeferredObjectPtr<Transform>(loop[0]);

        // Created anew for each case, so the expected count of 1 does not add up over the table.
        LogCapture log;
        if (loopCase.checkFirst)
            loop[0]->CheckConsistency();
        loop[0]->FinishLoad(3);
        // One message even when the consistency pass ran first: the loop is already cut by then,
        // so the awake has nothing left to report.
        EXPECT_EQ(log.Count("CheckConsistency: Transform is its own ancestor"), 1) << loopCase.length;
        EXPECT_EQ(loop[0]->GetParent(), nullptr);
        // Once the cut makes the first one a root, the parent counts in a loop of 3 stay at 2 or
        // below. In an uncut loop, counting would never end.
        for (Transform* transform : loop)
            EXPECT_LT(transform->CountParents(), loopCase.length) << loopCase.length;
        // Cutting the loop must not detach what hangs below it, and finding the root has to come
        // to an end.
        EXPECT_EQ(&below.GetRoot(), loop[0]);
        EXPECT_EQ(below.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    }
}
