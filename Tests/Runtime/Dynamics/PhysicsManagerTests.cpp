// Physics start-up and its failures, the fixed step (free fall, write-back
// parents first, deep hierarchies), interpolation and extrapolation, the
// bodies the write-back leaves alone, the zero-length step and layer filters.
#include <cmath>

#include "DynamicsTestEnvironment.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using PhysicsStep = DynamicsFixture;
using PhysicsStartup = DynamicsFixture;
using PhysicsInterpolation = DynamicsFixture;

const float kG = 9.81f;

// Only the SDK fails here; cooking reports success, so the logged error can come from the missing
// SDK alone.
class FailingKit : public PhysicsKit
{
public:
    KitSDK* CreateSDK(KitAllocator&, KitOutputStream&) override { return nullptr; }
    void ReleaseSDK(KitSDK*) override {}
    bool InitCooking(KitOutputStream&) override { return true; }
};

// Bullet, with cooking that cannot start.
class NoCookingKit : public PhysicsKit
{
public:
    KitSDK* CreateSDK(KitAllocator& allocator, KitOutputStream& output) override
    {
        // The SDK is Bullet's own, so a scene can be created and only the cooking step differs.
        return GetBulletPhysicsKit().CreateSDK(allocator, output);
    }
    void ReleaseSDK(KitSDK* sdk) override { GetBulletPhysicsKit().ReleaseSDK(sdk); }
    bool InitCooking(KitOutputStream&) override { return false; }
};

void RestartPhysicsWith(PhysicsKit* kit)
{
    // Cleanup runs while the old kit is still set, so the SDK is released by the kit that made it.
    // Swapping first would hand it to the wrong one.
    PhysicsManager::CleanupClass();
    SetPhysicsKit(kit);
    PhysicsManager::InitializeClass();
}

// Fallen distance after n steps of dt from rest (velocity first, then position).
float FallAfter(int n, float dt) { return kG * dt * dt * float(n) * float(n + 1) * 0.5f; }
} // namespace

TEST_F(PhysicsStartup, AKitThatCannotStartLogsOnceAndLeavesEveryOperationANoOp)
{
    FailingKit failing;
    LogCapture capture;
    RestartPhysicsWith(&failing);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "Couldn't load physics");
    EXPECT_EQ(capture.Messages()[0].logType, kLogTypeError);
    EXPECT_EQ(GetPhysicsKitSDK(), nullptr);
    EXPECT_EQ(GetDynamicsScene(), nullptr);

    // Without a scene the body still exists as a component but has no actor, so each call below
    // has to cope with that.
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(body.GetActor(), nullptr);
    Steps(3);
    physics->Interpolate();
    physics->SimulateZeroStep();
    physics->RecreateSceneIfEmpty();
    EXPECT_EQ(TransformOf(body).GetPosition().y, 3.0f);
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast(Ray(Vector3f::zero, Vector3f(0.0f, -1.0f, 0.0f)), 100.0f, hit, ~0u));
    dynamic_array<RaycastSegment> segments;
    segments.push_back(RaycastSegment{0, Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)});
    dynamic_array<RaycastSegmentHit> hits;
    hits.resize_uninitialized(1);
    ASSERT_NE(GetRaycastInterface(), nullptr);
    EXPECT_EQ(GetRaycastInterface()->BatchedRaycast(segments, hits, ~0u, false), 0u);
    // The count is still one: none of the calls above added a message of its own.
    EXPECT_EQ(capture.Messages().size(), 1u);

    // The actorless body goes before physics comes back, so it does not live on into the working
    // scene.
    DestroyGameObjectHierarchy(body.GetGameObject());
    // The failing kit is a local object, so Bullet must be set again before the test ends or the
    // kit pointer would dangle for later tests.
    RestartPhysicsWith(&GetBulletPhysicsKit());
    EXPECT_NE(GetPhysicsKitSDK(), nullptr);
}

TEST_F(PhysicsStartup, CookingThatCannotStartLogsWithATrailingBlankAndPhysicsRuns)
{
    NoCookingKit kit;
    LogCapture capture;
    RestartPhysicsWith(&kit);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "Couldn't load physics ");
    // Failed cooking is not fatal: the scene is still created, unlike with a kit that has no SDK.
    EXPECT_NE(GetDynamicsScene(), nullptr);
    RestartPhysicsWith(&GetBulletPhysicsKit());
}

TEST_F(PhysicsStep, FromRestFiftyStepsOfTwoHundredthsFallFiveMetres)
{
    ASSERT_EQ(time->GetFixedDeltaTime(), 0.02f);
    Rigidbody& body = MakeBody("Ball", Vector3f(0.0f, 10.0f, 0.0f));
    Steps(50);
    // 9.81 * 0.0004 * 50 * 51 / 2 = 5.0031. The exact fall after one second is 4.905; the rest
    // comes from updating velocity before position in each step.
    EXPECT_NEAR(FallAfter(50, 0.02f), 5.0031f, 1e-4f);
    EXPECT_NEAR(10.0f - TransformOf(body).GetPosition().y, FallAfter(50, 0.02f), 1e-4f);
    EXPECT_NEAR(body.GetVelocity().y, -kG * 0.02f * 50.0f, 1e-4f);
}

// A child written before its parent would be carried off its own pose by
// the parent's write-back.
TEST_F(PhysicsStep, ParentsAreWrittenBackBeforeTheirChildren)
{
    Rigidbody& parent = MakeBody("Parent", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& child = MakeBody("Child", Vector3f(1.0f, 6.0f, 0.0f), &TransformOf(parent));
    // The parent only drifts sideways while the child falls, so the two poses diverge and a wrong
    // write-back order would show in the child's position.
    parent.SetUseGravity(false);
    parent.GetActor()->SetLinearVelocity(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(child.GetActor() != nullptr);
    Steps(5);
    EXPECT_TRUE(CompareApproximately(TransformOf(child).GetPosition(), child.GetActor()->GetGlobalPosition(), 1e-4f));
    EXPECT_TRUE(CompareApproximately(TransformOf(parent).GetPosition(), parent.GetActor()->GetGlobalPosition(), 1e-4f));
    // Five steps of 0.02 s at 2 m/s carry the parent about 0.2, so this proves that it moved and
    // the comparisons above were not trivial.
    EXPECT_GT(TransformOf(parent).GetPosition().x, 0.1f);
}

TEST_F(PhysicsStep, SixtyThreeAncestorsAreTooDeepToOrder)
{
    // The cases sit on both sides of the limit: 62 ancestors get a list of their own without an
    // error, while 63 and 70 share the last list, 63, and log once each.
    const struct
    {
        int ancestors;
        int errors;
    } cases[] = {{62, 0}, {63, 1}, {70, 1}};
    for (const auto& c : cases)
    {
        // Destroys the chain and the body at the end of each case, so the lists searched next hold
        // no leftovers from it.
        ObjectSweep made;
        Transform* parent = nullptr;
        for (int i = 0; i < c.ancestors; ++i)
        {
            Transform& link = *FindComponent<Transform>(CreateGameObject("Link", "Transform", nullptr));
            if (parent != nullptr)
                link.SetParent(parent, 0);
            parent = &link;
        }
        // Capturing starts after the links are made, so only messages from making and filing the
        // body are counted.
        LogCapture capture;
        Rigidbody& body = MakeBody("Deep", Vector3f::zero, parent);
        EXPECT_EQ(capture.Count("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"),
                  c.errors)
            << c.ancestors;
        const int list = std::min(c.ancestors, 63);
        bool found = false;
        // The list is circular and its head carries no body, so the walk starts after the head and
        // ends on reaching it again.
        ListNode<Rigidbody>& head = physics->GetDepthList(list);
        for (ListNode<Rigidbody>* node = head.GetNext(); node != &head; node = node->GetNext())
            found = found || node->GetData() == &body;
        EXPECT_TRUE(found) << c.ancestors;
    }
}

TEST_F(PhysicsStep, ASleepingBodyIsNeverWrittenBack)
{
    Rigidbody& body = MakeBody("Sleeper", Vector3f(0.0f, 2.0f, 0.0f));
    body.SetInterpolation(Rigidbody::kInterpolate);
    body.GetActor()->PutToSleep();
    // The actor is moved away from its transform on purpose, so any write-back would show up as y
    // -4 instead of 2.
    body.GetActor()->SetGlobalPosition(Vector3f(0.0f, -4.0f, 0.0f));
    // Whole frames are used because they run both the steps and the interpolation, either of which
    // could overwrite the transform.
    Frame(0.0);
    Frame(0.1);
    EXPECT_EQ(TransformOf(body).GetPosition().y, 2.0f);
}

TEST_F(PhysicsStep, AKinematicBodyMovedByItsTransformIsNotOverwrittenUntilItIsDynamicAgain)
{
    Rigidbody& body = MakeBody("Mover", Vector3f(0.0f, 2.0f, 0.0f));
    body.SetIsKinematic(true);
    // A kinematic body does not count as sleeping, so sleep cannot be the reason its transform is
    // left alone below.
    EXPECT_FALSE(body.IsSleeping());
    TransformOf(body).SetPosition(Vector3f(1.0f, 3.0f, 0.0f));
    EXPECT_TRUE(body.GetKinematicMoved());
    Steps(3);
    EXPECT_EQ(TransformOf(body).GetPosition(), Vector3f(1.0f, 3.0f, 0.0f));
    // Exact equality on both sides: the move reached the actor, and the three steps changed
    // neither pose.
    EXPECT_EQ(body.GetActor()->GetGlobalPosition(), Vector3f(1.0f, 3.0f, 0.0f));
    body.SetIsKinematic(false);
    Steps(1);
    // Dynamic again, the body falls by 9.81 * 0.02 * 0.02, about 0.004, in one step, which is
    // enough for a strict comparison.
    EXPECT_LT(TransformOf(body).GetPosition().y, 3.0f);
}

// Time frozen: the kit takes a zero-length step, which moves nothing.
TEST_F(PhysicsStep, TheZeroLengthStepMovesNoBody)
{
    Rigidbody& body = MakeBody("Frozen", Vector3f(0.0f, 2.0f, 0.0f));
    // Two real steps give the body a falling speed first; at rest it might stay put even if the
    // later steps had a length.
    Steps(2);
    const Vector3f before = body.GetActor()->GetGlobalPosition();
    for (int i = 0; i < 5; ++i)
        physics->SimulateZeroStep();
    EXPECT_EQ(body.GetActor()->GetGlobalPosition(), before);
    ScopedStaticBox floor(Vector3f(0.0f, -5.0f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    physics->SimulateZeroStep();
    // Queries still work after a zero-length step. The ray starts below the body and points down,
    // so what it meets is the floor, whose top is at -4.5.
    EXPECT_TRUE(physics->RaycastTest(Ray(Vector3f::zero, Vector3f(0.0f, -1.0f, 0.0f)), 100.0f, ~0u));
}

// Through the kit: a box on layer 3 falls through a floor on layer 5 when
// the matrix keeps them apart, and rests on it when it does not.
TEST_F(PhysicsStep, TheLayerMatrixDecidesWhatCollides)
{
    for (bool apart : {true, false})
    {
        ObjectSweep made;
        std::vector<std::uint32_t> rows(32, 0xFFFFFFFFu);
        // Only row 3 loses its bit for layer 5; row 5 still allows layer 3. Clearing one side is
        // enough to part the pair.
        if (apart)
            rows[3] &= ~(1u << 5);
        physics->SetLayerCollisionMatrix(rows);
        // Setting the rows is not enough for the existing scene; this call passes them on to it.
        physics->ApplyLayerCollisionMatrix();
        ScopedStaticBox floor(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f), 5);
        Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 1.0f, 0.0f));
        KitShapeDesc shape;
        shape.group = 3;
        body.GetActor()->CreateShape(shape);
        // Follows CreateShape because the mass is worked out from the shapes the actor has at that
        // moment.
        body.UpdateMassFromShapes();
        // Two seconds of free fall cover about 19.8, far below the -2 limit. A box that lands
        // rests with its centre at 0.5, half its height above the floor's top at 0.
        Steps(100);
        if (apart)
            EXPECT_LT(TransformOf(body).GetPosition().y, -2.0f);
        else
            EXPECT_NEAR(TransformOf(body).GetPosition().y, 0.5f, 0.1f);
    }
    // The scene outlives this test's manager, so a changed matrix would affect later tests.
    physics->SetLayerCollisionMatrix(std::vector<std::uint32_t>(32, 0xFFFFFFFFu));
    physics->ApplyLayerCollisionMatrix();
}

TEST_F(PhysicsInterpolation, InterpolationBlendsThePreviousAndTheCurrentPoseByTheTimeSinceTheLastStep)
{
    Rigidbody& body = MakeBody("Smooth", Vector3f(0.0f, 5.0f, 0.0f));
    // The spin makes the two stored rotations differ, so the rotation blend is tested along with
    // the position.
    body.GetActor()->SetAngularVelocity(Vector3f(0.0f, 3.0f, 0.0f));
    body.SetInterpolation(Rigidbody::kInterpolate);
    const float t = FramesUntilMidStep();
    const RigidbodyInterpolationInfo& info = *body.GetInterpolationInfo();
    ASSERT_GT(t, 0.2f);
    ASSERT_LT(t, 0.8f);
    KitActor& actor = *body.GetActor();
    // The share weighs the newer pose: at t 0.25 the result is three quarters of the stored
    // previous position and one quarter of the actor's.
    const Vector3f expected = info.position * (1.0f - t) + actor.GetGlobalPosition() * t;
    EXPECT_TRUE(CompareApproximately(TransformOf(body).GetPosition(), expected, 1e-5f));
    // Guards against a transform that was simply set to the actor's pose without any blending.
    EXPECT_NE(TransformOf(body).GetPosition(), actor.GetGlobalPosition());
    const Quaternionf rotation = QuaternionSlerp(info.rotation, actor.GetGlobalRotation(), t);
    // The absolute value is taken because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::fabs(Dot(TransformOf(body).GetRotation(), rotation)), 1.0f, 1e-5f);
}

TEST_F(PhysicsInterpolation, ATeleportedBodyWaitsForTheNextStep)
{
    Rigidbody& body = MakeBody("Jumper", Vector3f(0.0f, 5.0f, 0.0f));
    body.SetInterpolation(Rigidbody::kInterpolate);
    Frame(0.0);
    Frame(0.05);
    // A move from outside marks the body as teleported. Blending from the stored pose would drag
    // it back towards where it was.
    TransformOf(body).SetPosition(Vector3f(7.0f, 7.0f, 7.0f));
    ASSERT_TRUE(body.GetInterpolationInfo()->teleported);
    physics->Interpolate();
    EXPECT_EQ(TransformOf(body).GetPosition(), Vector3f(7.0f, 7.0f, 7.0f));
    // A step gives the body a fresh pair of poses, so the flag can drop and blending can resume.
    Steps(1);
    EXPECT_FALSE(body.GetInterpolationInfo()->teleported);
}

TEST_F(PhysicsInterpolation, ExtrapolationRunsOnFromTheActorAndTurnsOnlyAboveTheSmallestSpin)
{
    const struct
    {
        Vector3f spin;
        bool turns;
    } cases[] = {{Vector3f::zero, false}, {Vector3f(0.0f, 1e-5f, 0.0f), false}, {Vector3f(0.0f, 2.0f, 0.0f), true}};
    for (const auto& c : cases)
    {
        ObjectSweep made;
        // The cases share one time manager, so both the clock and its state go back to zero before
        // each body is made.
        SetDynamicsClock(0.0);
        time->ResetTime();
        Rigidbody& body = MakeBody("Ahead", Vector3f(0.0f, 5.0f, 0.0f));
        body.SetUseGravity(false);
        // Without gravity and angular drag the velocities stay as set, so the spin is still on its
        // intended side of the threshold when the frames end.
        body.SetAngularDrag(0.0f);
        body.GetActor()->SetLinearVelocity(Vector3f(1.0f, 0.0f, 0.0f));
        body.GetActor()->SetAngularVelocity(c.spin);
        body.SetInterpolation(Rigidbody::kExtrapolate);
        FramesUntilMidStep();
        KitActor& actor = *body.GetActor();
        // Extrapolation works in seconds since the last step, not in a share of the step: 0.01 s
        // at 1 m/s puts the transform 0.01 ahead of the actor.
        const float dt = float(time->GetCurTime() - time->GetFixedTime().m_CurFrameTime);
        ASSERT_GT(dt, 0.001f);
        const Vector3f expected = actor.GetGlobalPosition() + actor.GetLinearVelocity() * dt;
        EXPECT_TRUE(CompareApproximately(TransformOf(body).GetPosition(), expected, 1e-5f));
        const float agreement = std::fabs(Dot(TransformOf(body).GetRotation(), actor.GetGlobalRotation()));
        // At 2 rad/s, 0.01 s turns the body by 0.02 rad and the dot product is cos(0.01), about
        // 0.99995, clearly under the limit. With too little spin the actor's rotation is taken
        // over exactly.
        if (c.turns)
            EXPECT_LT(agreement, 1.0f - 1e-7f);
        else
            EXPECT_EQ(TransformOf(body).GetRotation(), actor.GetGlobalRotation());
    }
}

// A level load that left the main scene empty rebuilds it, and the new
// scene takes the manager's gravity and layer matrix; a scene with a body
// in it stays.
TEST_F(PhysicsStep, AnEmptyMainSceneIsRebuiltWithTheManagersSettings)
{
    physics->SetGravity(Vector3f(0.0f, -2.0f, 0.0f));
    std::vector<std::uint32_t> rows(32, 0xFFFFFFFFu);
    rows[1] &= ~(1u << 7);
    // The rows are stored but not applied here, so the flags checked on the rebuilt scene can only
    // have come from the rebuild.
    physics->SetLayerCollisionMatrix(rows);
    {
        ObjectSweep made;
        MakeBody("Stays", Vector3f::zero);
        KitScene* before = GetDynamicsScene();
        physics->RecreateSceneIfEmpty();
        // The body in the scene prevents the rebuild, so the pointer is unchanged. The sweep then
        // destroys it and leaves the scene empty for the next call.
        EXPECT_EQ(GetDynamicsScene(), before);
    }
    physics->RecreateSceneIfEmpty();
    KitScene& scene = *GetDynamicsScene();
    EXPECT_EQ(scene.GetGravity(), Vector3f(0.0f, -2.0f, 0.0f));
    EXPECT_FALSE(scene.GetGroupCollisionFlag(1, 7));
    EXPECT_TRUE(scene.GetGroupCollisionFlag(1, 6));
    EXPECT_EQ(scene.GetActorGroupPairFlags(1, 2), 14u);
    Rigidbody& body = MakeBody("Falls slowly", Vector3f::zero);
    Steps(10);
    // Ten steps add up to 10 * 11 / 2 = 55 units of dt squared, so the fall is 2 * 0.0004 * 55 =
    // 0.044.
    EXPECT_NEAR(TransformOf(body).GetPosition().y, -2.0f * 0.02f * 0.02f * 55.0f, 1e-5f);
    // Gravity and the matrix are put back because the scene stays in use after this test.
    physics->SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
    physics->SetLayerCollisionMatrix(std::vector<std::uint32_t>(32, 0xFFFFFFFFu));
    physics->ApplyLayerCollisionMatrix();
}

// Each shape of a body collides by its own layer: of two shapes, the lower
// one on layer 3 passes the floor on layer 5, and the body lands on the
// higher one, on layer 4 (on the lower one it would rest a metre higher).
TEST_F(PhysicsStep, EachShapeOfABodyCollidesByItsOwnLayer)
{
    // In the second case neither shape may touch the floor, which shows that the landing in the
    // first comes from the layer 4 shape alone.
    const struct
    {
        bool secondCollides;
        bool lands;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases)
    {
        ObjectSweep made;
        std::vector<std::uint32_t> rows(32, 0xFFFFFFFFu);
        rows[3] &= ~(1u << 5);
        if (!c.secondCollides)
            rows[4] &= ~(1u << 5);
        physics->SetLayerCollisionMatrix(rows);
        physics->ApplyLayerCollisionMatrix();
        ScopedStaticBox floor(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(10.0f, 0.5f, 10.0f), 5);
        Rigidbody& body = MakeBody("Pair", Vector3f(0.0f, 3.0f, 0.0f));
        // The landing shape sits one metre off the body's centre; with free rotation the body
        // would tip over it and the height check would mean nothing.
        body.SetConstraints(kKitBodyFrozenRotX | kKitBodyFrozenRotY | kKitBodyFrozenRotZ);
        for (int i = 0; i < 2; ++i)
        {
            KitShapeDesc shape;
            shape.group = 3 + i;
            // Shape 0, on layer 3, hangs a metre lower on the left; shape 1, on layer 4, is level
            // with the body on the right.
            shape.localPosition = i == 0 ? Vector3f(-1.0f, -1.0f, 0.0f) : Vector3f(1.0f, 0.0f, 0.0f);
            body.GetActor()->CreateShape(shape);
        }
        body.UpdateMassFromShapes();
        Steps(100);
        // Resting on the level shape puts the body at 0.5; had the lower shape been stopped by the
        // floor, it would be at 1.5.
        if (c.lands)
            EXPECT_NEAR(TransformOf(body).GetPosition().y, 0.5f, 0.1f);
        else
            EXPECT_LT(TransformOf(body).GetPosition().y, -2.0f);
    }
    physics->SetLayerCollisionMatrix(std::vector<std::uint32_t>(32, 0xFFFFFFFFu));
    physics->ApplyLayerCollisionMatrix();
}
