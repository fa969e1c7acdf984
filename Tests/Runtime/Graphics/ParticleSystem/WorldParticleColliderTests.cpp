// The world particle collider against a static box whose top is the plane
// y = 0: a particle at rest never tested, even inside it; the bounce's
// speed, mirror and offset in world and local space; energy loss and the
// kill speed; the messages to both game objects, the emitter's first; the
// layer mask; paths that are not numbers.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LegacyParticleTestEnvironment.h"
#include "Runtime/Math/Rotation.h"

namespace
{
using LegacyCollider = LegacyParticleFixture;

// One update of the collider over particles, in a state of the emitter's space.
void Collide(ParticleEmitter& emitter, std::vector<Particle> particles, float dt, ParticleArray& out)
{
    // Emptied first, so tests that pass the same array to several calls see just the particles of
    // the last one.
    out.clear();
    for (const Particle& p : particles)
        out.push_back(p);
    // A copy of the emitter's state whose space flag is then overwritten from the emitter's own
    // setting, so a SetUseWorldSpace made just before the call decides how positions and
    // velocities are read.
    ParticleEmitterState state = emitter.GetState();
    state.useWorldSpace = emitter.GetUseWorldSpace();
    FindComponent<WorldParticleCollider>(emitter.GetGameObject())->UpdateCollider(out, state, dt);
}
} // namespace

TEST_F(LegacyCollider, AParticleAtRestIsNeverTestedEvenInsideACollider)
{
    // Made with 1.0 here so that y = 0.5 lies inside the box; the other tests leave the top at y =
    // 0.
    MakeFloor("Floor", 1.0f);
    EllipsoidParticleEmitter& emitter = MakeEmitter("Resting", "WorldParticleCollider");
    // With messages on and a listener attached, an empty list at the end shows that no hit was
    // registered, beyond the particles being unchanged.
    ColliderOf(emitter).sendCollisionMessage = true;
    ListenOn(emitter.GetGameObject());
    ParticleArray out;
    // Inside the box, not moving; and moving less than 0.00001 in the frame.
    Collide(emitter,
            {MakeParticle(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)),
             MakeParticle(Vector3f(1.0f, 0.5f, 0.0f), Vector3f(0.0f, -0.0009f, 0.0f))},
            0.01f, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].position, Vector3f(0.0f, 0.5f, 0.0f));
    // This particle covers 0.0009 * 0.01 = 0.000009 in the frame, just under the 0.00001 limit, so
    // its velocity must come back exactly as given.
    EXPECT_EQ(out[1].velocity, Vector3f(0.0f, -0.0009f, 0.0f));
    EXPECT_TRUE(HeardParticleCollisions().empty());
}

// The path crosses y = 0 halfway, at x = 0.025. The velocity (1, -4) is mirrored to (1, 4) and
// scaled by the bounce factor 0.5 to (0.5, 2). The same world result is expected whichever space
// the particle is kept in.
TEST_F(LegacyCollider, HalfABounceOnTheFloorLeavesHalfTheSpeedMirroredJustOverHalfASizeAboveTheHit)
{
    MakeFloor("Floor");
    // World space, then local space without and with a quarter turn about z. In the turned case
    // the emitter's axes differ from the world's, so a velocity or normal left in the wrong space
    // gives a wrong answer.
    const struct
    {
        bool world;
        Quaternionf rotation;
    } spaces[] = {{true, Quaternionf::identity()},
                  {false, Quaternionf::identity()},
                  {false, EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.5707964f))}};
    for (const auto& space : spaces)
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter("Bouncing", "WorldParticleCollider");
        emitter.SetUseWorldSpace(space.world);
        Transform& transform = TransformOf(emitter);
        transform.SetPosition(Vector3f(2.0f, 3.0f, 0.0f));
        transform.SetRotation(space.rotation);
        ColliderOf(emitter).bounceFactor = 0.5f;
        // Falling at (1, -4) from (0, 0.1) to (0.05, -0.1) in the world.
        const Vector3f worldPosition(0.05f, -0.1f, 0.0f);
        const Vector3f worldVelocity(1.0f, -4.0f, 0.0f);
        // The position given is where the particle stands at the end of the frame; its start is
        // worked back as position - velocity * dt = (0.05 - 0.05, -0.1 + 0.2) = (0, 0.1).
        Particle p = MakeParticle(worldPosition, worldVelocity);
        p.size = 0.2f;
        if (!space.world)
        {
            // The position is made relative to the emitter before it is turned into its axes; the
            // velocity has no origin and is just turned.
            p.position = transform.InverseTransformDirection(worldPosition - transform.GetPosition());
            p.velocity = transform.InverseTransformDirection(worldVelocity);
        }
        ParticleArray out;
        Collide(emitter, {p}, 0.05f, out);
        ASSERT_EQ(out.size(), 1u);
        Vector3f velocity = out[0].velocity;
        Vector3f position = out[0].position;
        if (!space.world)
        {
            // Back to the world in the reverse order: turn first, then add the emitter's position.
            velocity = transform.TransformDirection(velocity);
            position = transform.TransformDirection(position) + transform.GetPosition();
        }
        EXPECT_NEAR(velocity.x, 0.5f, 1e-4f) << (space.world ? "world" : "local");
        EXPECT_NEAR(velocity.y, 2.0f, 1e-4f);
        // The offset is 0.51 times the size, 0.102, measured from the plane. That is a little more
        // than the radius of 0.1, so the particle ends clear of the floor.
        EXPECT_NEAR(position.y, 0.51f * 0.2f, 1e-4f);
        // The particle stays at the point of the hit; the half frame left after the bounce is not
        // travelled, which would have given 0.025 + 0.5 * 0.025 = 0.0375.
        EXPECT_NEAR(position.x, 0.025f, 1e-4f);
    }
}

TEST_F(LegacyCollider, AnEnergyLossAboveWhatIsLeftKillsAtTheFirstHitAndSoDoesASlowRebound)
{
    MakeFloor("Floor");
    EllipsoidParticleEmitter& emitter = MakeEmitter("Losing", "WorldParticleCollider");
    WorldParticleCollider& collider = ColliderOf(emitter);
    collider.collisionEnergyLoss = 0.5f;
    collider.minKillVelocity = 1.0f;
    ParticleArray out;
    // The order matters: once the first is removed the array reads fourth, second, third, and when
    // the third dies at the end, fourth and second remain.
    Collide(emitter,
            {MakeParticle(Vector3f(0.0f, -0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f), 0.4f),
             MakeParticle(Vector3f(1.0f, -0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f), 3.0f),
             MakeParticle(Vector3f(2.0f, -0.01f, 0.0f), Vector3f(0.0f, -1.5f, 0.0f), 3.0f),
             MakeParticle(Vector3f(3.0f, 5.0f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f), 0.1f)},
            0.05f, out);
    // The first dies of its energy, the third of its rebound of 0.75; the
    // last (far above) took the first's slot and was tested there.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].position.x, 3.0f);
    // The loss is charged at a hit and not per frame: 0.1 is less than 0.5, so this particle would
    // be dead if it had been charged.
    EXPECT_FLOAT_EQ(out[0].energy, 0.1f);
    EXPECT_FLOAT_EQ(out[1].position.x, 1.0f);
    // 3.0 - 0.5 = 2.5, and its rebound of 2 is above the kill speed of 1.
    EXPECT_FLOAT_EQ(out[1].energy, 2.5f);
}

TEST_F(LegacyCollider, BothGameObjectsHearOfEveryHitOnceTheEmittersFirst)
{
    GameObject& floor = MakeFloor("Floor");
    ListenOn(floor);
    EllipsoidParticleEmitter& emitter = MakeEmitter("Sparks", "WorldParticleCollider");
    ListenOn(emitter.GetGameObject());
    ColliderOf(emitter).sendCollisionMessage = true;
    const std::vector<Particle> two = {MakeParticle(Vector3f(0.0f, -0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f)),
                                       MakeParticle(Vector3f(1.0f, 5.0f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f)),
                                       MakeParticle(Vector3f(2.0f, -0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f))};
    ParticleArray out;
    Collide(emitter, two, 0.05f, out);
    // Two of the three particles hit and each hit gives two entries; the one at y = 5 adds none.
    EXPECT_EQ(HeardParticleCollisions(),
              (std::vector<std::string>{"Sparks Floor", "Floor Sparks", "Sparks Floor", "Floor Sparks"}));
    // The list gathers across calls, so it must be emptied before the silent run can be judged.
    HeardParticleCollisions().clear();
    ColliderOf(emitter).sendCollisionMessage = false;
    Collide(emitter, two, 0.05f, out);
    EXPECT_TRUE(HeardParticleCollisions().empty());
}

TEST_F(LegacyCollider, OnlyTheLayersItCollidesWithAreMet)
{
    GameObject& floor = MakeFloor("Floor");
    floor.SetLayer(4);
    EllipsoidParticleEmitter& emitter = MakeEmitter("Masked", "WorldParticleCollider");
    const Particle falling = MakeParticle(Vector3f(0.0f, -0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f));
    ParticleArray out;
    // Every bit but bit 4, the floor's layer, so the same falling particle passes through and
    // keeps its position.
    ColliderOf(emitter).collidesWith = ~(1u << 4);
    Collide(emitter, {falling}, 0.05f, out);
    EXPECT_EQ(out[0].position, falling.position);
    // Now bit 4 alone: the hit is met and the particle is moved back above the floor.
    ColliderOf(emitter).collidesWith = 1u << 4;
    Collide(emitter, {falling}, 0.05f, out);
    EXPECT_NE(out[0].position, falling.position);
}

TEST_F(LegacyCollider, PathsThatAreNotNumbersOrEndlessAreNotCast)
{
    MakeFloor("Floor");
    EllipsoidParticleEmitter& emitter = MakeEmitter("Hostile", "WorldParticleCollider");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ParticleArray out;
    // NaN in the velocity, an infinite velocity, NaN in the position, and a path of finite
    // numbers: 1e30 * 0.05 = 5e28 long, whose square, 2.5e57, is past the largest float of about
    // 3.4e38.
    Collide(emitter,
            {MakeParticle(Vector3f(0.0f, -0.1f, 0.0f), Vector3f(nan, -4.0f, 0.0f)),
             MakeParticle(Vector3f(0.0f, -0.1f, 0.0f), Vector3f(0.0f, -inf, 0.0f)),
             MakeParticle(Vector3f(nan, -0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f)),
             MakeParticle(Vector3f(0.0f, 1e30f, 0.0f), Vector3f(0.0f, -1e30f, 0.0f))},
            0.05f, out);
    // NaN is unequal even to itself, so the positions cannot be compared; the count and the
    // untouched energy stand for them.
    EXPECT_EQ(out.size(), 4u);
    for (const Particle& p : out)
        EXPECT_EQ(p.energy, 1.0f);
}
