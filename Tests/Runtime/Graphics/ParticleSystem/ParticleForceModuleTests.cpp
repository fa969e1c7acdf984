// The modules that move particles besides gravity: the velocity over
// lifetime (the step's animated velocity only), the force over lifetime
// (fixed or per-step random variation, world or local space), the limit
// velocity (dampen by steps, per axis, on the step's whole velocity) and
// the external forces (the zones' records, their pulsed strength and their
// push); each module's random fractions from the particle's seed and its
// own constant; and the kernels answering as MinMaxCurve::Evaluate in
// every mix of curve modes.
#include <cmath>
#include <cstring>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAxisCurves.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurveIntegrals.h"
#include "Runtime/Graphics/ParticleSystem/ParticleForceZone.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/WindZoneList.h"
#include "Tests/Runtime/Graphics/ParticleSystem/ParticleCurves.h"

namespace
{
using ParticleForces = ParticleFixture;

// Fifty steps of this length make one second. The tests also divide a velocity change by it to get
// back the acceleration a force gave.
const float kForceStep = 0.02f;

// A straight line from (0, from) to (1, to); random down to the line from
// (0, 0) to (1, low) in mode 2.
void SetLine(MinMaxCurve& curve, float from, float to, int16_t mode = kMinMaxCurve, float low = 0.0f)
{
    // The two keys lie one unit of time apart, so the difference of the values is also the slope.
    // With that slope at both ends the segment is straight, and the expected values can be worked
    // out by hand.
    const AnimationCurve::KeyframeType keys[2] = {Key(0.0f, from, to - from), Key(1.0f, to, to - from)};
    // The lower line starts at 0, so low is both its end value and its slope. From 1 to 4 with low
    // -3, the upper line runs 1 to 4 and the lower 0 to -3. It is filled in mode 1 too, where it
    // is flat at 0 by default.
    const AnimationCurve::KeyframeType lowKeys[2] = {Key(0.0f, 0.0f, low), Key(1.0f, low, low)};
    curve.maxCurve.AssignKeys(keys, keys + 2);
    curve.minCurve.AssignKeys(lowKeys, lowKeys + 2);
    curve.minMaxState = mode;
    // This comes after the keys and the mode are in place. With a scalar of 1 the key values are
    // the curve's values.
    curve.SetScalar(1.0f);
}

// Names no mode and goes through SetScalar alone, so the tests hand it curves of freshly made
// modules. One call then gives a force, a velocity or a limit per axis.
void SetConstants(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, const Vector3f& v)
{
    x.SetScalar(v.x);
    y.SetScalar(v.y);
    z.SetScalar(v.z);
}

// The fractions of the first three outputs of a generator seeded with
// seed + offset: x, y, z.
Vector3f Fractions(uint32_t seed, uint32_t offset)
{
    // The sum wraps in 32 bits, so an offset written as uint32_t of a negative number subtracts
    // from the seed.
    ParticleRandom random(seed + offset);
    // Three statements fix the order of the draws. As arguments of one constructor call they could
    // be evaluated in any order, and x, y and z could swap.
    const float x = RandomWordToFloat(random.Get());
    const float y = RandomWordToFloat(random.Get());
    const float z = RandomWordToFloat(random.Get());
    return Vector3f(x, y, z);
}

// The tolerance holds for each component by itself, not for the distance between the vectors. The
// text in what tells apart the failures of tests that loop over cases.
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The result is dereferenced without a check, so the system's game object must have a Transform.
Transform& TransformOf(ParticleSystem& system) { return *FindComponent<Transform>(system.GetGameObject()); }

} // namespace

// One particle born at the end of the first step along the emitter's z at
// speed, living long; each later step of kForceStep is one step of it.
class ParticleForcesOne : public ParticleFixture
{
protected:
    // Returns a system whose single particle is at index 0 of the live buffer. The burst at time 0
    // falls into the first step, and a life of 100 seconds outlasts every test here, the longest
    // of which takes about a second.
    ParticleSystem& OneParticle(float speed, bool throughFrames = false)
    {
        ParticleSystem& system = MakeSystem();
        EmissionModule& emission = system.GetEmissionModule();
        emission.burstCountUsed = 1;
        emission.burstTime[0] = 0.0f;
        emission.burstCount[0] = 1;
        system.GetInitialModule().startSpeed.SetScalar(speed);
        system.GetInitialModule().startLifetime.SetScalar(100.0f);
        // The tests switch on the module they examine after this returns, so the birth step runs
        // without it. What they measure afterwards comes from the later steps alone.
        Step(system, throughFrames);
        // An ASSERT needs a function returning void, so this can be no more than an EXPECT. After
        // a failure the caller still goes on with the system.
        EXPECT_EQ(system.GetParticleCount(), 1u);
        return system;
    }
    // One step of kForceStep: through the whole frame (the transform read) or
    // the system alone.
    static void Step(ParticleSystem& system, bool throughFrames)
    {
        // Tests that turn the Transform or put a zone in the list need the frame, which reads both
        // before the update. The direct call is enough where the module's settings decide the
        // result.
        if (throughFrames)
            Frame(kForceStep);
        else
            ParticleSystem::UpdateSystem(system, kForceStep, false);
    }
};

// ---- Velocity over lifetime -------------------------------------------------------------------
TEST_F(ParticleForcesOne, AVelocityOfOneUpwardsMovesAUnitASecondAndStopsTheStepAfterItIsSwitchedOff)
{
    ParticleSystem& system = OneParticle(2.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    SetConstants(velocity.x, velocity.y, velocity.z, Vector3f(0.0f, 1.0f, 0.0f));
    const ParticleBuffer& p = system.GetLiveBuffer();
    for (int step = 0; step < 50; ++step)
    {
        Step(system, false);
        // The particle's own velocity is never touched.
        ASSERT_EQ(p.velocity[0], Vector3f(0.0f, 0.0f, 2.0f)) << step;
    }
    // Fifty steps of 0.02 s are one second, so y gains 1 x 1 from the module and z gains 2 x 1
    // from the particle's own velocity. The particle was born at the end of its step and had not
    // moved before.
    EXPECT_NEAR(p.position[0].y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.position[0].z, 2.0f, 1e-4f);
    EXPECT_EQ(p.animatedVelocity[0], Vector3f(0.0f, 1.0f, 0.0f));
    velocity.enabled = false;
    const float height = p.position[0].y;
    // The step itself must clear the animated velocity. If the last value stayed in the buffer,
    // the particle would go on rising by 0.02 in each step after the module is off.
    Step(system, false);
    EXPECT_EQ(p.animatedVelocity[0], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p.position[0].y, height);
    EXPECT_EQ(p.velocity[0], Vector3f(0.0f, 0.0f, 2.0f));
}

// The three ranges differ in width and sign, so fractions drawn in another order, or one fraction
// shared by the axes, would not give the expected vector.
TEST_F(ParticleForcesOne, TheVelocitysFractionsComeFromTheSeedMinus520366028)
{
    ParticleSystem& system = OneParticle(0.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    SetTwoConstants(velocity.x, 0.0f, 1.0f);
    SetTwoConstants(velocity.y, 0.0f, 10.0f);
    SetTwoConstants(velocity.z, -100.0f, 0.0f);
    Step(system, false);
    const ParticleBuffer& p = system.GetLiveBuffer();
    const Vector3f r = Fractions(p.randomSeed[0], uint32_t(-520366028));
    // A value between two constants is min + (max - min) x r. For z that is -100 + 100 r, written
    // here as -100 (1 - r): a fraction of 0.25 gives -75.
    const Vector3f expected(r.x, 10.0f * r.y, -100.0f * (1.0f - r.z));
    ExpectNear(p.animatedVelocity[0], expected, 1e-4f, "the three fractions in draw order");
    // The same in every step of the particle's life.
    Step(system, false);
    ExpectNear(p.animatedVelocity[0], expected, 1e-4f, "a step later");
}

// ---- Force over lifetime ----------------------------------------------------------------------------
TEST_F(ParticleForcesOne, OneSeedGivesTheForceTheSameVariationEveryStepUnlessRandomisedPerFrame)
{
    for (bool perFrame : {false, true})
    {
        // Each pass gets a system of its own, so the second one starts again from a particle at
        // rest and an unused module generator.
        ParticleSystem& system = OneParticle(0.0f);
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        force.randomizePerFrame = perFrame;
        SetTwoConstants(force.x, 0.0f, 1.0f);
        SetTwoConstants(force.y, 0.0f, 2.0f);
        SetTwoConstants(force.z, 0.0f, 4.0f);
        const ParticleBuffer& p = system.GetLiveBuffer();
        Vector3f gained[2];
        Vector3f expected[2];
        for (int step = 0; step < 2; ++step)
        {
            // A copy, taken before the step, foretells what the module will draw without advancing
            // the module's own generator. Taken after the step it would be three draws too late.
            // The copy matches because the system has one particle, so one step takes exactly
            // three numbers.
            ParticleRandom drawn = force.random;
            const Vector3f before = p.velocity[0];
            Step(system, false);
            // Force acts as an acceleration here, so the gain divided by the step is the force
            // itself. The division multiplies rounding errors by 50, hence the wider tolerance of
            // 1e-3 below.
            gained[step] = (p.velocity[0] - before) / kForceStep;
            Vector3f r;
            if (perFrame)
            {
                // The module's own generator, x first, advanced by every draw.
                r.x = RandomWordToFloat(drawn.Get());
                r.y = RandomWordToFloat(drawn.Get());
                r.z = RandomWordToFloat(drawn.Get());
            }
            else
                r = Fractions(p.randomSeed[0], 306581307u);
            expected[step] = Vector3f(r.x, 2.0f * r.y, 4.0f * r.z);
            ExpectNear(gained[step], expected[step], 1e-3f, perFrame ? "per frame" : "per particle");
        }
        // Exact equality is possible for the fixed variation because the particle starts at rest.
        // The first step gives v, the second 2v, and 2v - v is v again without rounding.
        if (perFrame)
            EXPECT_NE(gained[0], gained[1]);
        else
            EXPECT_EQ(gained[0], gained[1]);
    }
}

TEST_F(ParticleForcesOne, AWorldSpaceForceKeepsItsWorldDirectionWhileTheLocalSystemTurns)
{
    // A quaternion holds the sine and cosine of half the angle. For 90 degrees both are the root
    // of 0.5, so the two entries below are quarter turns about x and about z.
    const float half = std::sqrt(0.5f);
    // Both turns move the y axis, along which the force points. A turn about y would leave the
    // force where it was, and the world and local cases could not be told apart.
    const Quaternionf turns[] = {Quaternionf(half, 0.0f, 0.0f, half), Quaternionf(0.0f, 0.0f, half, half)};
    for (bool inWorldSpace : {true, false})
    {
        ParticleSystem& system = OneParticle(0.0f, true);
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        force.inWorldSpace = inWorldSpace;
        SetConstants(force.x, force.y, force.z, Vector3f(0.0f, -1.0f, 0.0f));
        const ParticleBuffer& p = system.GetLiveBuffer();
        for (const Quaternionf& turn : turns)
        {
            Transform& transform = TransformOf(system);
            transform.SetRotation(turn);
            const Vector3f before = p.velocity[0];
            // The rotation was set on the Transform just before, and the frame carries it into the
            // system's matrix. A direct update of the system would still work with the old one.
            Step(system, true);
            const Vector3f local = (p.velocity[0] - before) / kForceStep;
            // The particle's velocity is in the system's local space, so the gain is carried out
            // to the world by the matrix before it is compared with the world direction. The
            // second turn replaces the first, and the force has to be brought in anew for it.
            const Vector3f world = transform.GetLocalToWorldMatrix().MultiplyVector3(local);
            if (inWorldSpace)
                ExpectNear(world, Vector3f(0.0f, -1.0f, 0.0f), 1e-3f, "carried by the inverse of localToWorld");
            else
                ExpectNear(local, Vector3f(0.0f, -1.0f, 0.0f), 1e-3f, "turning with the system");
        }
    }
}

TEST_F(ParticleForcesOne, ASwitchedOffForceLeavesTheVelocity)
{
    // The module is filled in but not enabled. If it ran all the same, one step would add 5 x 0.02
    // = 0.1 to each axis.
    ParticleSystem& system = OneParticle(3.0f);
    ForceModule& force = system.GetForceModule();
    SetConstants(force.x, force.y, force.z, Vector3f(5.0f, 5.0f, 5.0f));
    Step(system, false);
    EXPECT_EQ(system.GetLiveBuffer().velocity[0], Vector3f(0.0f, 0.0f, 3.0f));
}

// ---- Limit velocity -----------------------------------------------------------------------------------
TEST_F(ParticleForcesOne, DampenTakesItsShareOfTheExcessInEveryStepWhateverTheStepsLength)
{
    // Each row gives the speed after one and after three steps, from speed 10 and limit 2. Dampen
    // 0.5 takes half of the excess each time: 10 - 4 = 6, 6 - 2 = 4, 4 - 1 = 3. Dampen 1 reaches
    // the limit at once and 0 leaves the speed alone.
    const struct
    {
        float dampen;
        float afterOne;
        float afterThree;
    } cases[] = {{1.0f, 2.0f, 2.0f}, {0.0f, 10.0f, 10.0f}, {0.5f, 6.0f, 3.0f}};
    for (const auto& c : cases)
        for (float length : {0.01f, 0.025f})
        {
            ParticleSystem& system = OneParticle(10.0f);
            ClampVelocityModule& limit = system.GetClampVelocityModule();
            limit.enabled = true;
            limit.dampen = c.dampen;
            limit.magnitude.SetScalar(2.0f);
            const ParticleBuffer& p = system.GetLiveBuffer();
            // Step is tied to kForceStep, so the update is called directly with the length under
            // test. Both lengths must end at the same speeds, because the dampen counts steps and
            // not seconds.
            ParticleSystem::UpdateSystem(system, length, false);
            EXPECT_NEAR(p.velocity[0].z, c.afterOne, 1e-5f) << c.dampen << " steps of " << length;
            ParticleSystem::UpdateSystem(system, length, false);
            ParticleSystem::UpdateSystem(system, length, false);
            EXPECT_NEAR(p.velocity[0].z, c.afterThree, 1e-5f) << c.dampen << " steps of " << length;
            EXPECT_EQ(p.velocity[0].x, 0.0f);
        }
}

TEST_F(ParticleForcesOne, EachAxisIsLimitedKeepingItsSignInTheLimitsSpace)
{
    const float half = std::sqrt(0.5f);
    const struct
    {
        bool inWorldSpace;
        Vector3f velocity; // in the system's local space
        Vector3f limits;   // x, y, z
        Vector3f expected;
    } cases[] = {
        {false, Vector3f(-8.0f, 1.0f, 0.0f), Vector3f(5.0f, 5.0f, 5.0f), Vector3f(-5.0f, 1.0f, 0.0f)},
        // Turned 90 degrees about z: the local x is the world's y, limited to 5 there.
        {true, Vector3f(8.0f, 0.0f, 0.0f), Vector3f(100.0f, 5.0f, 100.0f), Vector3f(5.0f, 0.0f, 0.0f)},
        {false, Vector3f(8.0f, 0.0f, 0.0f), Vector3f(100.0f, 5.0f, 100.0f), Vector3f(8.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = OneParticle(0.0f, true);
        TransformOf(system).SetRotation(Quaternionf(0.0f, 0.0f, half, half));
        ClampVelocityModule& limit = system.GetClampVelocityModule();
        limit.enabled = true;
        // The dampen stays at its default. The expected values need the whole excess gone in one
        // step, so they rest on a default of 1.
        limit.separateAxis = true;
        // In world space the velocity is turned by localToWorld, limited on each axis and turned
        // back. In the second case the local (8, 0, 0) is (0, 8, 0) in the world, becomes (0, 5,
        // 0) and returns as (5, 0, 0). Limited locally, x meets the limit 100 and stays 8.
        limit.inWorldSpace = c.inWorldSpace;
        SetConstants(limit.x, limit.y, limit.z, c.limits);
        // Written after the birth step and before the measured one. The start speed was 0, so this
        // is the whole velocity that the limit meets.
        system.GetLiveBuffer().velocity[0] = c.velocity;
        Step(system, true);
        ExpectNear(system.GetLiveBuffer().velocity[0], c.expected, 1e-4f, c.inWorldSpace ? "world" : "local");
    }
}

// The limited sum less the animated part is what the particle keeps as its own velocity. Speed 5
// against the limit 2.5 halves the sum to (0, 1.5, 2), and taking away (0, 3, 0) leaves (0, -1.5,
// 2).
TEST_F(ParticleForcesOne, TheLimitAppliesToTheSumWithTheAnimatedVelocityAndOnlyTheOwnVelocityTakesIt)
{
    ParticleSystem& system = OneParticle(4.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    SetConstants(velocity.x, velocity.y, velocity.z, Vector3f(0.0f, 3.0f, 0.0f));
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.magnitude.SetScalar(2.5f);
    const ParticleBuffer& p = system.GetLiveBuffer();
    const Vector3f before = p.position[0];
    Step(system, false);
    // (0, 3, 4) of speed 5 becomes (0, 1.5, 2): the own velocity turns against its old y.
    ExpectNear(p.velocity[0], Vector3f(0.0f, -1.5f, 2.0f), 1e-5f, "the own velocity");
    EXPECT_EQ(p.animatedVelocity[0], Vector3f(0.0f, 3.0f, 0.0f));
    // The position moves with the own and the animated velocity added together. That sum is again
    // (0, 1.5, 2), so the step is (0, 0.03, 0.04), as the limit intends.
    ExpectNear(p.position[0] - before, Vector3f(0.0f, 1.5f, 2.0f) * kForceStep, 1e-6f, "moved with the limited sum");
}

TEST_F(ParticleForcesOne, AParticleSlowerThanTheLimitKeepsItsVelocityAndTheFractionComesFromTheSeed)
{
    ParticleSystem& system = OneParticle(1.0f);
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.magnitude.SetScalar(2.0f);
    Step(system, false);
    // Exact equality: below the limit the velocity must come through untouched, not scaled by a
    // factor that happens to be close to 1.
    EXPECT_EQ(system.GetLiveBuffer().velocity[0], Vector3f(0.0f, 0.0f, 1.0f));

    // Random between 0 and 1: the first output of the seed plus 322376503.
    ParticleSystem& fast = OneParticle(10.0f);
    ClampVelocityModule& random = fast.GetClampVelocityModule();
    random.enabled = true;
    SetTwoConstants(random.magnitude, 0.0f, 1.0f);
    Step(fast, false);
    // The magnitude is a single curve, so it takes just the first fraction, the x of the helper.
    const float r = Fractions(fast.GetLiveBuffer().randomSeed[0], 322376503u).x;
    // The start speed of 10 lies above every limit between 0 and 1, so the particle is cut
    // whatever its seed, and its speed after the step is the random limit itself.
    EXPECT_NEAR(fast.GetLiveBuffer().velocity[0].z, r, 1e-5f);
}

TEST_F(ParticleForces, ALimitStoredBelowZeroReadsAsZero)
{
    ParticleSystem& system = MakeSystem();
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    // Binary floats hold these values exactly, and they differ from each other. The four bytes of
    // each can therefore be found in the written data without knowing its layout.
    const float kMarks[4] = {7.25f, 7.5f, 7.75f, 8.25f};
    MinMaxCurve* curves[4] = {&limit.x, &limit.y, &limit.z, &limit.magnitude};
    for (int i = 0; i < 4; ++i)
        curves[i]->SetScalar(kMarks[i]);
    limit.dampen = 0.5f;
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(system, bytes));
    // Each marker in the file becomes -3, and the dampen 5.
    for (float mark : kMarks)
    {
        const float negative = -3.0f;
        bool patched = false;
        // Looks at every byte offset and stops at the first match. The bound is written as i + 4
        // <= size because size - 4 would wrap round for a shorter vector. The replacement has the
        // same four bytes, so nothing after it moves.
        for (size_t i = 0; i + 4 <= bytes.size() && !patched; ++i)
            if (std::memcmp(bytes.data() + i, &mark, 4) == 0)
            {
                std::memcpy(bytes.data() + i, &negative, 4);
                patched = true;
            }
        ASSERT_TRUE(patched) << mark;
    }
    ParticleSystem& copy = MakeSystem("Copy");
    // The bytes now hold limits that the setters were not asked to store. The clamp to zero must
    // therefore happen on reading, in each of the four curves.
    ReadObjectFromVector(copy, bytes);
    ClampVelocityModule& read = copy.GetClampVelocityModule();
    for (const MinMaxCurve* curve : {&read.x, &read.y, &read.z, &read.magnitude})
        EXPECT_EQ(curve->scalar, 0.0f);
    // The dampen was written as 0.5 and none of the markers stands for it, so it must come back as
    // it was.
    EXPECT_EQ(read.dampen, 0.5f);
}

// ---- The kernels answer as Evaluate -------------------------------------------------------------------
// Every mix of modes over the three axes: constants, two constants, a fitted
// line, two fitted lines, and a line whose keys leave no fit (four keys).
TEST(ParticleAxisCurves, EveryMixOfModesGivesWhatEvaluateGivesPerAxis)
{
    MinMaxCurve kinds[5];
    kinds[0].SetScalar(2.5f);
    SetTwoConstants(kinds[1], -1.0f, 3.0f);
    SetLine(kinds[2], 1.0f, -2.0f);
    SetLine(kinds[3], 1.0f, 4.0f, kMinMaxTwoCurves, -3.0f);
    const AnimationCurve::KeyframeType four[4] = {Key(0.0f, 0.0f, 1.0f), Key(0.3f, 0.3f, 1.0f), Key(0.6f, 0.6f, 1.0f),
                                                  Key(1.0f, 1.0f, 1.0f)};
    // Four keys on a straight line: the values would suit a polynomial fit, but the number of keys
    // rules it out. This kind sends the kernels down their general path.
    kinds[4].maxCurve.AssignKeys(four, four + 4);
    kinds[4].minMaxState = kMinMaxTwoCurves;
    kinds[4].SetScalar(2.0f);
    // Guards the coverage. If four keys ever got a fit, this kind would repeat the fitted case and
    // the general path would go untested without any failure.
    ASSERT_FALSE(kinds[4].polyValid);
    ParticleBuffer p;
    ASSERT_TRUE(p.SetCount(7));
    for (uint32_t i = 0; i < 7; ++i)
    {
        p.startLifetime[i] = 2.0f;
        // The remaining life falls from 2 to 0.2, which gives ages from 0 to 0.9 in steps of 0.15.
        // They land in each of the three segments of the four-key curve.
        p.lifetime[i] = 2.0f - 0.3f * float(i);
        p.randomSeed[i] = 1000u + 77u * i;
    }
    int mixes = 0;
    for (const MinMaxCurve& x : kinds)
        for (const MinMaxCurve& y : kinds)
            for (const MinMaxCurve& z : kinds)
            {
                const AxisCurves curves{x, y, z};
                ForEachAxisCurveValue(curves, p, 0, 7, 12345u, [&](uint32_t i, const Vector3f& v) {
                    // All three fractions are drawn whatever the modes are. A constant on x must
                    // not shift the numbers that y and z get, so a kernel that skipped the draw of
                    // an axis without randomness would fail here.
                    const Vector3f r = Fractions(p.randomSeed[i], 12345u);
                    const float t = NormalizedAge(p, i);
                    // Compared for equality, not nearness: the kernels may take shortcuts per mode
                    // but must end at the same bits as Evaluate. A failed ASSERT leaves the lambda
                    // only, so the remaining particles are still visited.
                    ASSERT_EQ(v.x, x.Evaluate(t, r.x));
                    ASSERT_EQ(v.y, y.Evaluate(t, r.y));
                    ASSERT_EQ(v.z, z.Evaluate(t, r.z));
                });
                ++mixes;
            }
    // Five kinds on three axes are 5 x 5 x 5 = 125 mixes.
    EXPECT_EQ(mixes, 125);
}

// The closed forms integrate what Evaluate gives in every mode: a
// constant and two constants whatever the stored curves hold, fitted and
// unfitted curves, once and twice (against a fine numeric integral).
TEST(ParticleCurveIntegrals, EveryModeIntegratesWhatEvaluateGives)
{
    MinMaxCurve kinds[5];
    // The curve is filled with a line first and then put in constant mode. An integral that read
    // the stored curve and not the constant 2.5 would be caught.
    SetLine(kinds[0], 3.0f, -1.0f);
    kinds[0].minMaxState = kMinMaxScalar;
    kinds[0].SetScalar(2.5f);
    SetTwoConstants(kinds[1], -1.0f, 3.0f);
    SetLine(kinds[2], 1.0f, -2.0f);
    SetLine(kinds[3], 1.0f, 4.0f, kMinMaxTwoCurves, -3.0f);
    // The value falls from 0.6 to -0.6 between the middle keys, so the integral rises and falls
    // and cannot be right by its end value alone.
    const AnimationCurve::KeyframeType four[4] = {Key(0.0f, 0.0f, 1.0f), Key(0.3f, 0.6f, 0.0f), Key(0.6f, -0.6f, 1.0f),
                                                  Key(1.0f, 1.0f, 1.0f)};
    kinds[4].maxCurve.AssignKeys(four, four + 4);
    kinds[4].minMaxState = kMinMaxCurve;
    kinds[4].SetScalar(2.0f);
    for (int k = 0; k < 5; ++k)
    {
        const MinMaxCurve& curve = kinds[k];
        // The first object gives the integral of the value from 0 to t, the second the integral of
        // that integral. For the constant 2.5 they are 2.5 and 1.25 at t = 1.
        const MinMaxCurveIntegral once(curve, MinMaxCurveIntegral::kOnce);
        const MinMaxCurveIntegral twice(curve, MinMaxCurveIntegral::kTwice);
        // The fractions 0 and 1 pick one of the two bounds alone, and 0.3 a blend of both. The
        // kinds with a single value give the same result for each.
        for (float r : {0.0f, 0.3f, 1.0f})
        {
            // Midpoint sums of the value and of its running integral.
            const int n = 20000;
            double first = 0.0, second = 0.0;
            for (int i = 0; i < n; ++i)
            {
                const double t = (i + 0.5) / n;
                const double v = curve.Evaluate(float(t), r) / n;
                // Within a slice the running integral is first + v / 2 at the middle, and this
                // adds that times the slice's width 1 / n. It has to come before the next line,
                // while first still means the integral up to the slice's start.
                second += first / n + v / (2.0 * n);
                first += v;
                if (i + 1 == n / 2 || i + 1 == n)
                {
                    // After slice i the sums cover the span from 0 to (i + 1) / n, the slice's
                    // upper end and not its midpoint. The checks fall at exactly 0.5 and 1.
                    const float at = float(i + 1) / n;
                    EXPECT_NEAR(once.Evaluate(at, r), first, 2e-3) << "kind " << k << " r " << r << " t " << at;
                    EXPECT_NEAR(twice.Evaluate(at, r), second, 2e-3) << "kind " << k << " r " << r << " t " << at;
                }
            }
        }
    }
}

// ---- External forces ----------------------------------------------------------------------------------
namespace
{
// A zone of the test's own, in the zone list while it lives.
class TestForceZone : public Object, public ParticleForceZone
{
public:
    explicit TestForceZone(const Fields& fields) : Object(kMemDefault, kCreateAndRegister), m_Fields(fields), m_Node(this)
    {
        // Inserting before the list itself puts the node at the end, so Prepare meets the zones in
        // the order they were made. The test of Prepare counts on that order.
        WindZoneList::InsertBefore(GetWindZoneList(), m_Node);
    }
    // Hands out the fields as given. The Transform pointer among them is borrowed, so the
    // Transform has to live as long as the zone is in the list.
    Fields GetForceZoneFields() const override { return m_Fields; }

private:
    Fields m_Fields;
    WindZoneList m_Node;
};

// An owner of a list node that is no zone.
class NotAZone : public Object
{
public:
    // Its node sits in the same list as those of the zones, but its owner does not derive from
    // ParticleForceZone. A reader of the list has to check the owner's type before asking it for
    // fields.
    NotAZone() : Object(kMemDefault, kCreateAndRegister), m_Node(this) { WindZoneList::InsertBefore(GetWindZoneList(), m_Node); }

private:
    WindZoneList m_Node;
};

// Records handed to the runtime for one update, taken back before it frees them.
struct ZoneRecords
{
    // The destructor writes through this reference, so the system has to outlive the object. The
    // tests declare it after the system.
    ParticleSystemRuntime& runtime;
    std::vector<ForceZoneRecord> records;
    ZoneRecords(ParticleSystemRuntime& r, std::vector<ForceZoneRecord> list) : runtime(r), records(std::move(list))
    {
        // The runtime gets a bare pointer into the vector. It stays valid because nothing resizes
        // the vector afterwards.
        runtime.externalForceZones = records.data();
        runtime.externalForceZoneCount = uint32_t(records.size());
    }
    ~ZoneRecords()
    {
        runtime.externalForceZones = nullptr;
        runtime.externalForceZoneCount = 0;
    }
};

// A positive strength pulls towards the centre in the tests below. The direction is there to fill
// the record; the expected pushes depend on the particle's place alone.
ForceZoneRecord Sphere(const Vector3f& centre, float radius, float strength)
{
    return ForceZoneRecord{centre, Vector3f(0.0f, 0.0f, 1.0f), ParticleForceZone::kSpherical, radius, strength, 0.0f};
}

// Particles at the points, at rest.
void PlaceParticles(ParticleBuffer& p, const std::vector<Vector3f>& points)
{
    ASSERT_TRUE(p.SetCount(uint32_t(points.size())));
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        p.position[i] = points[i];
        // At rest, so after one update the velocity is exactly the push. Calling this again also
        // wipes the pushes of an earlier update.
        p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    }
}
} // namespace

TEST(ExternalForces, TheStrengthPulsesByThreeCosinesOfPiTimesTimeAndFrequency)
{
    const struct
    {
        float main, magnitude, frequency, T;
    } cases[] = {{2.0f, 0.5f, 0.25f, 3.0f}, {1.0f, 2.0f, 1.5f, 17.3f}, {-4.0f, 1.0f, 0.0f, 5.0f}, {3.0f, 0.0f, 9.0f, 2.0f}};
    for (const auto& c : cases)
    {
        const float x = c.T * 3.1415927f * c.frequency;
        // At frequency 0 all three cosines are 1. The factor 0.333 makes their share 0.999 and not
        // 1, so the third case gives -4 x 1.999 = -7.996.
        const float expected = c.main * (1.0f + c.magnitude * 0.333f * (std::cos(x) + std::cos(0.375f * x) + std::cos(0.05f * x)));
        EXPECT_FLOAT_EQ(ExternalForcesModule::PulsedStrength(c.main, c.magnitude, c.frequency, c.T), expected) << c.T;
    }
    // Without a pulse the strength is the main one at any time.
    for (float T : {0.0f, 1.0f, 123.4f})
        EXPECT_EQ(ExternalForcesModule::PulsedStrength(2.5f, 0.0f, 3.0f, T), 2.5f);
}

TEST_F(ParticleForces, PrepareCopiesEveryZoneOfTheListAtTheTimeSinceTheLevelLoaded)
{
    ScopedParticleTime time;
    time.Advance(4.0);
    const float T = float(time.Get().GetTimeSinceLevelLoad());
    // At time 0 every cosine would be 1 whatever the frequency, and the pulse expected below could
    // not show whether the right time was used.
    ASSERT_GT(T, 3.9f);
    ParticleSystem& system = MakeSystem();
    ParticleSystemRuntime& runtime = system.GetRuntime();
    ExternalForcesModule& forces = system.GetExternalForcesModule();
    forces.Prepare(system.GetMainSettings(), runtime);
    EXPECT_EQ(runtime.externalForceZoneCount, 0u) << "no zone, no record";
    EXPECT_EQ(runtime.externalForceZones, nullptr);

    GameObject& place = CreateGameObject("Zone", "Transform", nullptr);
    Transform& transform = *FindComponent<Transform>(place);
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The scale reaches the zone's push: its direction is the matrix's z column, here of length 2,
    // so a scaled directional zone pushes twice as hard.
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // The fields are the Transform, the mode, the radius, the main strength and the pulse's
    // magnitude and frequency. This zone has no pulse, so its record must hold 3 unchanged.
    TestForceZone directional({&transform, ParticleForceZone::kDirectional, 0.0f, 3.0f, 0.0f, 0.0f});
    NotAZone other;
    TestForceZone spherical({&transform, ParticleForceZone::kSpherical, 5.0f, 2.0f, 0.5f, 0.25f});
    // Without a Transform there is no position or direction to record, so this zone has to be left
    // out.
    TestForceZone placeless({nullptr, ParticleForceZone::kDirectional, 0.0f, 9.0f, 0.0f, 0.0f});
    forces.Prepare(system.GetMainSettings(), runtime);
    // Four nodes are in the list but two records come out. The node that is no zone stands between
    // the two good ones, so it must be passed over without ending the walk.
    ASSERT_EQ(runtime.externalForceZoneCount, 2u);
    const ForceZoneRecord& first = runtime.externalForceZones[0];
    EXPECT_EQ(first.position, Vector3f(1.0f, 2.0f, 3.0f));
    // The z column, not normalised.
    ExpectNear(first.direction, Vector3f(0.0f, 0.0f, 2.0f), 1e-6f, "direction");
    EXPECT_EQ(first.mode, int(ParticleForceZone::kDirectional));
    EXPECT_EQ(first.strength, 3.0f);
    const ForceZoneRecord& second = runtime.externalForceZones[1];
    EXPECT_EQ(second.mode, int(ParticleForceZone::kSpherical));
    EXPECT_EQ(second.radius, 5.0f);
    EXPECT_FLOAT_EQ(second.strength, ExternalForcesModule::PulsedStrength(2.0f, 0.5f, 0.25f, T));
    // The records live from Prepare until this call, and the pointer and the count are reset
    // together. Without the frame around it, the test has to make the call itself.
    ExternalForcesModule::FreeFrameData(runtime);
    EXPECT_EQ(runtime.externalForceZoneCount, 0u);
    EXPECT_EQ(runtime.externalForceZones, nullptr);
}

TEST_F(ParticleForces, ADirectionalZonePushesAlongItsAxisBroughtIntoTheEmittersSpace)
{
    ParticleSystem& system = MakeSystem();
    const float half = std::sqrt(0.5f);
    // The emitter turned 90 degrees about x: the world's +z is its local +y.
    system.GetRuntime().localToWorld.SetTR(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf(half, 0.0f, 0.0f, half));
    ParticleBuffer& p = system.GetLiveBuffer();
    PlaceParticles(p, {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(9.0f, 9.0f, 9.0f)});
    ExternalForcesModule& forces = system.GetExternalForcesModule();
    forces.multiplier = 2.0f;
    ZoneRecords zones(system.GetRuntime(),
                      {{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), ParticleForceZone::kDirectional, 0.0f, 3.0f, 0.0f}});
    forces.Update(system.GetMainSettings(), system.GetRuntime(), p, 0, 2, 0.5f);
    for (uint32_t i = 0; i < 2; ++i)
        ExpectNear(p.velocity[i], Vector3f(0.0f, 3.0f, 0.0f), 1e-5f, "3 * 2 * 0.5 along the local +y");
}

TEST_F(ParticleForces, ASphereFallsOffToNothingAtItsRadiusAndNeverPushesAtItsCentre)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRuntime& runtime = system.GetRuntime();
    // The box encloses the whole sphere, so the early skip of a sphere that misses the system's
    // box cannot hide the falloff tested here.
    runtime.boundsMin = Vector3f(-10.0f, -10.0f, -10.0f);
    runtime.boundsMax = Vector3f(10.0f, 10.0f, 10.0f);
    ParticleBuffer& p = system.GetLiveBuffer();
    // The centre, half the radius away, exactly at the radius, beyond it.
    PlaceParticles(p, {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f), Vector3f(0.0f, 4.0f, 0.0f),
                       Vector3f(0.0f, 0.0f, 6.0f)});
    ExternalForcesModule& forces = system.GetExternalForcesModule();
    ZoneRecords zones(runtime, {Sphere(Vector3f(0.0f, 0.0f, 0.0f), 4.0f, 8.0f)});
    forces.Update(system.GetMainSettings(), runtime, p, 0, 4, 0.5f);
    // At the centre there is no direction to push in. The velocity must stay exactly zero, where
    // dividing by the distance would make it not a number.
    EXPECT_EQ(p.velocity[0], Vector3f(0.0f, 0.0f, 0.0f));
    // Towards the centre by 8 * (1 - 0.5^2) * 0.5.
    ExpectNear(p.velocity[1], Vector3f(-3.0f, 0.0f, 0.0f), 1e-5f, "half the radius");
    EXPECT_EQ(p.velocity[2], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p.velocity[3], Vector3f(0.0f, 0.0f, 0.0f));

    // The multiplier 0 takes every push away.
    forces.multiplier = 0.0f;
    PlaceParticles(p, {Vector3f(2.0f, 0.0f, 0.0f)});
    forces.Update(system.GetMainSettings(), runtime, p, 0, 1, 0.5f);
    EXPECT_EQ(p.velocity[0], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(ParticleForces, ASphereThatMissesTheSystemsBoxIsSkippedEvenForAParticleInsideIt)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRuntime& runtime = system.GetRuntime();
    ParticleBuffer& p = system.GetLiveBuffer();
    // The particle lies one unit from the centre, well inside the sphere, but outside both boxes
    // below. Whether it is pushed is therefore decided by the box alone.
    PlaceParticles(p, {Vector3f(0.0f, 0.0f, 1.0f)});
    ExternalForcesModule& forces = system.GetExternalForcesModule();
    ZoneRecords zones(runtime, {Sphere(Vector3f(0.0f, 0.0f, 0.0f), 4.0f, 8.0f)});
    // The near corner of the first box is about 8.7 from the centre, beyond the radius 4. The
    // second box comes as close as 3.9 on the x axis, so the sphere just reaches it.
    const struct
    {
        Vector3f min, max;
        bool pushed;
    } boxes[] = {{Vector3f(5.0f, 5.0f, 5.0f), Vector3f(6.0f, 6.0f, 6.0f), false},
                 {Vector3f(3.9f, -1.0f, -1.0f), Vector3f(6.0f, 1.0f, 1.0f), true}};
    for (const auto& box : boxes)
    {
        runtime.boundsMin = box.min;
        runtime.boundsMax = box.max;
        p.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
        forces.Update(system.GetMainSettings(), runtime, p, 0, 1, 0.5f);
        // The centre lies towards -z from the particle, so a push shows as a negative z velocity.
        EXPECT_EQ(p.velocity[0].z < 0.0f, box.pushed) << box.min.x;
    }
}

// Through the frame: the zone list is read before the jobs, the push lands
// in the step, and the records are gone when the frame ends.
TEST_F(ParticleForcesOne, AZoneInTheListPushesThePlayingParticlesAndTheFrameFreesItsRecords)
{
    GameObject& place = CreateGameObject("Zone", "Transform", nullptr);
    TestForceZone zone({FindComponent<Transform>(place), ParticleForceZone::kDirectional, 0.0f, 10.0f, 0.0f, 0.0f});
    ParticleSystem& system = OneParticle(0.0f, true);
    system.GetExternalForcesModule().enabled = true;
    Step(system, true);
    // One step of strength 10 adds 10 x 0.02 = 0.2. The module was off in the birth step, so
    // exactly one push has landed.
    EXPECT_NEAR(system.GetLiveBuffer().velocity[0].z, 10.0f * kForceStep, 1e-6f);
    EXPECT_EQ(system.GetRuntime().externalForceZoneCount, 0u);
    EXPECT_EQ(system.GetRuntime().externalForceZones, nullptr);
}
