// The rigidbody: explosions, scene moves on (de)activation, damaged stored
// values, the animator's root motion and the mass of trigger-only bodies.
#include <cmath>
#include <cstring>

#include "DynamicsTestEnvironment.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using RigidbodyTest = DynamicsFixture;

// Adds a cube of 2 m a side. The mass update has to follow the new shape, since it works out the
// actor's mass and inertia from the shapes present at that moment.
KitShape* AddBox(Rigidbody& body, bool trigger = false)
{
    KitShapeDesc desc;
    desc.halfExtents = Vector3f(1.0f, 1.0f, 1.0f);
    desc.trigger = trigger;
    KitShape* shape = body.GetActor()->CreateShape(desc);
    body.UpdateMassFromShapes();
    return shape;
}

// The body's stored form with one 4-byte field at offset (from the end
// when negative) replaced, read back as the loader would.
void ReadPatched(Rigidbody& body, long offset, const void* value)
{
    ByteVector bytes;
    // A failed assertion in a helper leaves only the helper. The calling test goes on with the
    // body unpatched.
    ASSERT_TRUE(WriteObjectToVector(body, bytes));
    std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    // A negative offset counts back from the end: with 100 bytes, -8 gives 92. Four bytes are
    // copied there, so the offset must leave at least that many.
    const std::size_t at = offset < 0 ? raw.size() + offset : std::size_t(offset);
    std::memcpy(&raw[at], value, 4);
    ByteVector changed;
    changed.assign(raw.data(), raw.data() + raw.size());
    ReadObjectFromVector(body, changed);
    // The check comes after the read and before the load is finished, so damaged values are dealt
    // with by the time the tests look at the body.
    body.CheckConsistency();
    body.FinishLoad(0);
}

// Gives the offset of the first four bytes equal to value, or -1 if there are none. It compares
// bits, and the first match wins, so the value must be one that no earlier part of the stored form
// holds. It moves on by single bytes and so does not depend on alignment.
long OffsetOfFloat(Rigidbody& body, float value)
{
    ByteVector bytes;
    WriteObjectToVector(body, bytes);
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &value, 4) == 0)
            return long(i);
    return -1;
}
} // namespace

TEST_F(RigidbodyTest, AnExplosionFallsOffWithDistanceAndRadiusZeroPushesFully)
{
    const struct
    {
        // The body is 2 m from the explosion and the push fades evenly to nothing at the radius:
        // radius 5 leaves 10 x (1 - 2/5) = 6, and radius 1 does not reach it. Radius 0 turns the
        // fading off. Impulse equals speed here because the mass is 1.
        float radius;
        float speed;
    } cases[] = {{0.0f, 10.0f}, {5.0f, 6.0f}, {1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        ObjectSweep made;
        Rigidbody& body = MakeBody("Crate", Vector3f::zero);
        // No shape: the push goes from the explosion to the centre of mass, 2 m up.
        body.AddExplosionForce(10.0f, Vector3f(0.0f, -2.0f, 0.0f), c.radius, 0.0f, kKitImpulse);
        EXPECT_NEAR(body.GetVelocity().y, c.speed, 1e-4f) << c.radius;
        EXPECT_NEAR(body.GetVelocity().x, 0.0f, 1e-6f);
    }
}

TEST_F(RigidbodyTest, AnExplosionFromInsideTheBoundsPushesStraightUp)
{
    Rigidbody& body = MakeBody("Crate", Vector3f(3.0f, 1.0f, 0.0f));
    AddBox(body);
    // The point lies inside the box, which spans x 2 to 4, y 0 to 2 and z -1 to 1. A push towards
    // the centre would go sideways, but straight up is expected. At distance 0 nothing fades, and
    // a velocity change ignores mass, so the full 4 arrives.
    body.AddExplosionForce(4.0f, Vector3f(3.5f, 1.2f, -0.3f), 10.0f, 0.0f, kKitVelocityChange);
    const Vector3f v = body.GetVelocity();
    EXPECT_NEAR(v.y, 4.0f, 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DeactivationMovesTheBodyAsideWithItsVelocity)
{
    Rigidbody& body = MakeBody("Glider", Vector3f(0.0f, 1.0f, 0.0f));
    body.SetUseGravity(false);
    body.GetActor()->SetLinearVelocity(Vector3f(3.0f, 0.0f, 0.0f));
    GameObject& gameObject = body.GetGameObject();
    gameObject.Deactivate(Component::kNormalDeactivate);
    // The actor outlives deactivation. It leaves the main scene, whose count falls to 0, but keeps
    // its velocity, which is there again once the object is activated.
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), 0);
    EXPECT_EQ(body.GetVelocity(), Vector3f(3.0f, 0.0f, 0.0f));
    gameObject.Activate();
    ASSERT_TRUE(body.IsInMainScene());
    EXPECT_EQ(body.GetVelocity(), Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), 1);
}

TEST_F(RigidbodyTest, StoredConstraintsKeepOnlyTheSixFreezeBits)
{
    Rigidbody& body = MakeBody("Frozen", Vector3f::zero);
    // Eight set bits, of which bits 1 to 6 may stay: 2 + 4 + 8 + 16 + 32 + 64 = 126. Bits 0 and 7
    // are dropped.
    const int stored = 0xFF;
    // The offset relies on the two last stored fields being four bytes each. A field added after
    // them would shift it.
    ReadPatched(body, -8, &stored); // "m_Constraints", before "m_CollisionDetection"
    EXPECT_EQ(body.GetConstraints(), 126);
    EXPECT_TRUE(body.GetActor()->ReadBodyFlag(kKitBodyFrozenPosY));
    // The stray bits must not turn into other body flags, which would also keep the body from
    // falling and hide a freeze that failed.
    EXPECT_FALSE(body.GetActor()->ReadBodyFlag(kKitBodyDisableGravity | kKitBodyKinematic));
    // Frozen in y, it does not fall.
    Steps(5);
    EXPECT_EQ(TransformOf(body).GetPosition().y, 0.0f);
}

TEST_F(RigidbodyTest, AStoredMassBelowTheSmallestLoadsTheSmallest)
{
    const struct
    {
        // Zero and negative masses rise to the smallest, 1e-7, whereas NaN and infinity, which
        // give no usable size, become 1. An ordinary mass passes unchanged.
        float stored;
        float loaded;
    } cases[] = {{0.0f, 1e-7f}, {-3.0f, 1e-7f}, {std::nanf(""), 1.0f}, {INFINITY, 1.0f}, {2.5f, 2.5f}};
    for (const auto& c : cases)
    {
        ObjectSweep made;
        Rigidbody& body = MakeBody("Light", Vector3f::zero);
        // A marker to search for: 3.25 is exact as a float, so its bytes can be found in the
        // stored form.
        body.SetMass(3.25f);
        const long at = OffsetOfFloat(body, 3.25f);
        ASSERT_GE(at, 0);
        ReadPatched(body, at, &c.stored);
        EXPECT_EQ(body.GetStoredMass(), c.loaded) << c.stored;
        EXPECT_EQ(body.GetMass(), c.loaded) << c.stored;
        // Stepping shows that even the smallest mass does not drive the position to NaN or
        // infinity.
        Steps(2);
        EXPECT_TRUE(IsFinite(TransformOf(body).GetPosition())) << c.stored;
    }
}

TEST_F(RigidbodyTest, TheAnimatorsMoveSetsTheVelocityAndMarksTheRecordApplied)
{
    // The weight takes away that share of the upward move: 0.2 x (1 - weight) gives 0, 0.1 and
    // 0.2. The sideways move of 0.1 is never weighted. Dividing by the time step turns each move
    // into a velocity.
    const struct
    {
        float gravityWeight;
        float expectedY;
    } cases[] = {{1.0f, 0.0f}, {0.5f, 0.5f * 0.2f}, {0.0f, 0.2f}};
    for (const auto& c : cases)
    {
        ObjectSweep made;
        Rigidbody& body = MakeBody("Walker", Vector3f::zero);
        AnimatorMoveRecord record{Vector3f(0.1f, 0.2f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), c.gravityWeight,
                                  false};
        MessageData data;
        data.type = kAnimatorMoveMessageParameter;
        // The message carries the record's address, so the receiver can mark this very record. It
        // must stay alive until the send returns.
        data.data = reinterpret_cast<intptr_t>(&record);
        SendComponentMessage(body.GetGameObject(), kOnAnimatorMoveBuiltin, data);
        const float inverse = time->GetInvDeltaTime();
        EXPECT_TRUE(record.applied);
        EXPECT_NEAR(body.GetVelocity().x, 0.1f * inverse, 1e-3f);
        EXPECT_NEAR(body.GetVelocity().y, c.expectedY * inverse, 1e-3f) << c.gravityWeight;

        // An applied record is left alone.
        record.positionDelta = Vector3f(5.0f, 5.0f, 5.0f);
        // The record is still marked from the first send, so the move of 5 has to be ignored and
        // the old velocity stays.
        SendComponentMessage(body.GetGameObject(), kOnAnimatorMoveBuiltin, data);
        EXPECT_NEAR(body.GetVelocity().x, 0.1f * inverse, 1e-3f);
    }
}

TEST_F(RigidbodyTest, ABodyWhoseOnlyShapeIsATriggerKeepsItsMassWithUnitInertia)
{
    Rigidbody& body = MakeBody("Ghost", Vector3f::zero);
    body.SetMass(4.0f);
    // A trigger contributes no volume to work an inertia from, so the body gets 1 on each axis
    // while the mass that was set stays 4. The solid body below has the same mass and cube and
    // gets a computed inertia.
    AddBox(body, true);
    EXPECT_EQ(body.GetActor()->GetMass(), 4.0f);
    EXPECT_EQ(body.GetActor()->GetMassSpaceInertia(), Vector3f::one);

    Rigidbody& solid = MakeBody("Solid", Vector3f(5.0f, 0.0f, 0.0f));
    solid.SetMass(4.0f);
    AddBox(solid);
    EXPECT_EQ(solid.GetActor()->GetMass(), 4.0f);
    // A 2 m cube of 4 kg: 4 x (2² + 2²) / 12 on each axis.
    EXPECT_NEAR(solid.GetActor()->GetMassSpaceInertia().x, 4.0f * 8.0f / 12.0f, 0.05f);
}

TEST_F(RigidbodyTest, AKinematicBodyTakesNoForce)
{
    Rigidbody& body = MakeBody("Still", Vector3f::zero);
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(0.0f, 100.0f, 0.0f), kKitImpulse);
    Steps(3);
    // The exact comparison covers gravity too: neither the impulse nor three steps of falling may
    // move the body.
    EXPECT_EQ(TransformOf(body).GetPosition(), Vector3f::zero);
}

// A body whose shapes are all triggers passes through the floor; one solid
// shape makes it land.
TEST_F(RigidbodyTest, ABodyOfTriggersOnlyPassesThroughTheFloor)
{
    for (bool trigger : {true, false})
    {
        ObjectSweep made;
        ScopedStaticBox floor(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
        Rigidbody& body = MakeBody("Drop", Vector3f(0.0f, 1.5f, 0.0f));
        KitShapeDesc desc;
        desc.halfExtents = Vector3f(0.5f, 0.5f, 0.5f);
        desc.trigger = trigger;
        body.GetActor()->CreateShape(desc);
        body.UpdateMassFromShapes();
        // The floor spans y -1 to 0. A solid box of half height 0.5 comes to rest with its centre
        // at 0.5, while one below -2 has left the floor entirely, its top being under -1.5.
        Steps(100);
        if (trigger)
            EXPECT_LT(TransformOf(body).GetPosition().y, -2.0f);
        else
            EXPECT_NEAR(TransformOf(body).GetPosition().y, 0.5f, 0.1f);
    }
}

// A damaged rotation never reaches the kit, which would make NaN of a zero
// quaternion: the body keeps the pose it had.
TEST_F(RigidbodyTest, ARotationTheKitCannotNormaliseIsRefused)
{
    Rigidbody& body = MakeBody("Turned", Vector3f(0.0f, 1.0f, 0.0f));
    // A quaternion of length zero, one with NaN and one with infinity: none can be scaled to
    // length one. The body starts unturned, so w stays 1 after each refusal.
    const Quaternionf refused[] = {Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Quaternionf(std::nanf(""), 0.0f, 0.0f, 1.0f),
                                   Quaternionf(0.0f, INFINITY, 0.0f, 1.0f)};
    for (const Quaternionf& rotation : refused)
    {
        body.SetRotation(rotation);
        const Quaternionf kept = body.GetActor()->GetGlobalRotation();
        EXPECT_TRUE(std::isfinite(kept.x) && std::isfinite(kept.y) && std::isfinite(kept.z) && std::isfinite(kept.w));
        EXPECT_NEAR(kept.w, 1.0f, 1e-6f);
    }
    // A quarter turn about z is accepted, which shows that the refusals above are not simply a
    // setter that does nothing.
    body.SetRotation(Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    EXPECT_NEAR(body.GetActor()->GetGlobalRotation().z, 0.70710677f, 1e-5f);
}
