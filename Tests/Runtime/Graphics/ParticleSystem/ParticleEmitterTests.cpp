// The legacy emitter: no update for a frame under 0.0001 s; the remainder
// carried from frame to frame; a one-shot burst only while nothing lives;
// the reservation at the limit of 16250; the emit switch restarting both
// positions; an emission lowered below the live particles; the list's
// membership with activity, the switch and destruction; the generators
// re-seeded by a level load; hostile stored values.
#include <cmath>
#include <limits>
#include <vector>

#include "LegacyParticleTestEnvironment.h"
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelIntegration.h"

namespace
{
using LegacyEmitter = LegacyParticleFixture;

// The particle count after each of n updates of dt.
std::vector<size_t> Counts(ParticleEmitter& emitter, float dt, int n)
{
    // The emitter keeps its state between calls, so a second series continues where the first one
    // ended.
    std::vector<size_t> counts;
    for (int i = 0; i < n; ++i)
    {
        emitter.UpdateParticleSystem(dt);
        counts.push_back(emitter.GetParticles().size());
    }
    return counts;
}
} // namespace

TEST_F(LegacyEmitter, AFrameOfFiftyMicrosecondsUpdatesNoEmitter)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Emitter");
    // At this rate 0.00005 s would be due 5 particles, so an empty emitter after the first frame
    // means the update was skipped and not that too little time had passed.
    emitter.SetEmission(100000.0f, 100000.0f);
    ASSERT_TRUE(emitter.IsInUpdateList());
    Frame(0.00005);
    ASSERT_NEAR(time->GetDeltaTime(), 0.00005f, 1e-6f);
    EXPECT_TRUE(emitter.GetParticles().empty());
    Frame(0.001);
    EXPECT_FALSE(emitter.GetParticles().empty());
}

TEST_F(LegacyEmitter, AtTenASecondInFramesOfFiftyMillisecondsAParticleComesEverySecondFrame)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Emitter");
    emitter.SetEmission(10.0f, 10.0f);
    // Each frame is due 10 * 0.05 = 0.5 particles. The first emits none and keeps 0.5, the second
    // reaches 1.0 and emits one, and so on in pairs.
    EXPECT_EQ(Counts(emitter, 0.05f, 8), (std::vector<size_t>{0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(emitter.GetEmissionRemainder(), 0.0f);
    EXPECT_EQ(emitter.CalculateCapacity(), 10);
}

TEST_F(LegacyEmitter, AOneShotBurstsOnlyWhileItHasNoParticles)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Burst", "ParticleAnimator");
    emitter.SetOneShot(true);
    emitter.SetEmission(5.0f, 5.0f);
    // Each burst lives two frames of 1/16 s.
    emitter.SetMinEnergy(0.125f);
    emitter.SetMaxEnergy(0.125f);
    // 0.0625 and 0.125 are exact in binary, so the energy runs out precisely on the second frame,
    // without a rounding error that could move it to the third.
    EXPECT_EQ(Counts(emitter, 0.0625f, 6), (std::vector<size_t>{5, 0, 5, 0, 5, 0}));
    // Four frames of life: nothing more while the burst lives.
    emitter.SetMinEnergy(0.25f);
    emitter.SetMaxEnergy(0.25f);
    // The series before ended on a count of 0, so the first update here bursts at once. The burst
    // is gone at the fourth update, and the next one comes only at the fifth.
    EXPECT_EQ(Counts(emitter, 0.0625f, 5), (std::vector<size_t>{5, 5, 5, 0, 5}));
}

TEST_F(LegacyEmitter, AThousandASecondForAHundredSecondsReservesTheLimitAndNeverPassesIt)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Flood");
    emitter.SetEmission(1000.0f, 1000.0f);
    emitter.SetMaxEnergy(100.0f);
    // The rate times the longest energy is 1000 * 100 = 100000, far above the limit, so the
    // capacity is cut to it.
    EXPECT_EQ(emitter.CalculateCapacity(), ParticleEmitter::kMaxParticles);
    emitter.UpdateParticleSystem(1.0f);
    EXPECT_EQ(emitter.GetParticles().size(), 1000u);
    // The whole reservation is made by the first update, when only 1000 particles live, so the
    // array need not be moved as it fills.
    EXPECT_EQ(emitter.GetParticles().capacity(), size_t(ParticleEmitter::kMaxParticles));
    // With these 20 seconds 21000 particles have been due in all, more than the limit of 16250.
    for (int second = 0; second < 20; ++second)
        emitter.UpdateParticleSystem(1.0f);
    EXPECT_EQ(emitter.GetParticles().size(), size_t(ParticleEmitter::kMaxParticles));
    // A direct Emit is held to the same limit as the emission over time.
    emitter.Emit(1000000u, 1.0f);
    EXPECT_EQ(emitter.GetParticles().size(), size_t(ParticleEmitter::kMaxParticles));
    EXPECT_EQ(emitter.GetParticles().capacity(), size_t(ParticleEmitter::kMaxParticles));
}

TEST_F(LegacyEmitter, TurningEmitOnRestartsBothPositionsSoOnlyLaterMovementIsInherited)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Mover");
    emitter.SetEmission(20.0f, 20.0f);
    emitter.SetEmitterVelocityScale(1.0f);
    Transform& transform = TransformOf(emitter);
    transform.SetPosition(Vector3f(-5.0f, 0.0f, 0.0f));
    // 20 * 0.05 = 1 particle, and the emitter's position is now known to be at -5.
    emitter.UpdateParticleSystem(0.05f);
    ASSERT_EQ(emitter.GetParticles().size(), 1u);
    emitter.SetEmit(false);
    transform.SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    // The move to 3 happened while emission was off. Without the restart the next update would see
    // a move of 8 in 0.05 s and give its particle a velocity of 160 along x.
    emitter.SetEmit(true);
    EXPECT_EQ(emitter.GetEmitterPosition(), Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(emitter.GetPreviousEmitterPosition(), Vector3f(3.0f, 0.0f, 0.0f));
    transform.SetPosition(Vector3f(3.0f, 0.5f, 0.0f));
    emitter.UpdateParticleSystem(0.05f);
    ASSERT_EQ(emitter.GetParticles().size(), 2u);
    // 0.5 in 0.05 s: 10 upwards, nothing of the jump from -5 to 3.
    const Particle& born = emitter.GetParticles()[1];
    EXPECT_NEAR(born.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(born.velocity.y, 10.0f, 1e-4f);
    EXPECT_EQ(born.position, Vector3f(3.0f, 0.5f, 0.0f));
}

// Animation may lower the emission under the particles alive: the free room
// is then none, and what lives stays (the reservation does not shrink).
TEST_F(LegacyEmitter, AnEmissionLoweredBelowTheLiveParticlesEmitsNothingAndKeepsThemAll)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Lowered");
    emitter.SetEmission(100.0f, 100.0f);
    emitter.SetMaxEnergy(10.0f);
    for (int i = 0; i < 10; ++i)
        emitter.UpdateParticleSystem(0.5f);
    // Ten updates of 0.5 s at 100 a second, within the capacity of 100 * 10 = 1000.
    ASSERT_EQ(emitter.GetParticles().size(), 500u);
    const size_t reserved = emitter.GetParticles().capacity();
    emitter.SetEmission(1.0f, 1.0f);
    // Now 1 * 10 = 10 with 500 alive, so capacity minus count is -490. Read as an unsigned number
    // it would be an enormous free room instead of none.
    ASSERT_EQ(emitter.CalculateCapacity(), 10);
    for (int i = 0; i < 10; ++i)
        emitter.UpdateParticleSystem(0.5f);
    // Another 5 particles were due in these 5 seconds and none of them came.
    EXPECT_EQ(emitter.GetParticles().size(), 500u);
    EXPECT_EQ(emitter.GetParticles().capacity(), reserved);
}

TEST_F(LegacyEmitter, TheListHoldsTheEmittersOfActiveGameObjects)
{
    // Counts are taken relative to this one, so emitters listed before the test do not matter.
    const unsigned before = CountListedParticleEmitters();
    EllipsoidParticleEmitter& first = MakeEmitter("First");
    EllipsoidParticleEmitter& second = MakeEmitter("Second");
    EXPECT_EQ(CountListedParticleEmitters(), before + 2);
    first.GetGameObject().SetActiveRecursively(false);
    EXPECT_FALSE(first.IsInUpdateList());
    // Switching emission changes nothing while the game object is inactive.
    first.SetEmit(false);
    first.SetEmit(true);
    EXPECT_FALSE(first.IsInUpdateList());
    first.GetGameObject().SetActiveRecursively(true);
    EXPECT_TRUE(first.IsInUpdateList());
    // Switched off, an active emitter stays on the list: its particles age.
    second.SetEmit(false);
    EXPECT_TRUE(second.IsInUpdateList());
    DestroyObjectChecked(&second.GetGameObject());
    // Only the first is left: destroying the second's game object takes it off the list although
    // it was still active.
    EXPECT_EQ(CountListedParticleEmitters(), before + 1);
}

TEST_F(LegacyEmitter, AnUpdateWhoseMessageTakesTheNextEmitterOffTheListSkipsOnlyThatOne)
{
    MakeFloor("Floor");
    EllipsoidParticleEmitter& first = MakeEmitter("First", "WorldParticleCollider");
    EllipsoidParticleEmitter& second = MakeEmitter("Second");
    EllipsoidParticleEmitter& third = MakeEmitter("Third");
    for (EllipsoidParticleEmitter* emitter : {&second, &third})
        emitter->SetEmission(1000.0f, 1000.0f);
    ColliderOf(first).sendCollisionMessage = true;
    ListenOn(first.GetGameObject());
    // A particle that was above the floor and is now in it.
    first.GetParticles().push_back(MakeParticle(Vector3f(0.0f, -0.05f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f)));
    // This runs inside the update of the first emitter, while the list is being walked, and
    // removes the element that the walk would visit next.
    ParticleCollisionAction() = [&second] { second.GetGameObject().SetActiveRecursively(false); };
    Frame(0.01);
    EXPECT_EQ(HeardParticleCollisions(), (std::vector<std::string>{"First Floor"}));
    EXPECT_FALSE(second.IsInUpdateList());
    // At 1000 a second the frame of 0.01 s was due 10 particles, so none here means that the
    // second was not updated. The third's 10 show that the walk went on in the same frame.
    EXPECT_TRUE(second.GetParticles().empty());
    EXPECT_EQ(third.GetParticles().size(), 10u);
}

TEST_F(LegacyEmitter, TheGeneratorsStartAtTheirSeedsAndASingleLoadRestartsThem)
{
    EXPECT_EQ(Rand(kLegacyEmitterSeed).GetState(), (RandState{5u, 472231674u, 2253902499u, 2262062416u}));
    EXPECT_EQ(Rand(kLegacyAnimatorSeed).GetState().x, 2u);
    EllipsoidParticleEmitter& emitter = MakeEmitter("Drawing", "ParticleAnimator");
    // A wide range of rates and a random force make both the emitter and the animator draw
    // numbers, so that their generators leave the starting state.
    emitter.SetEmission(10.0f, 500.0f);
    AnimatorOf(emitter).rndForce = Vector3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 5; ++i)
        emitter.UpdateParticleSystem(0.05f);
    // Checked first because the comparisons after the re-seeding would also hold for generators
    // that had never been used.
    ASSERT_NE(GetLegacyEmitterRand().GetState(), Rand(kLegacyEmitterSeed).GetState());
    ASSERT_NE(GetLegacyAnimatorRand().GetState(), Rand(kLegacyAnimatorSeed).GetState());
    ReseedLevelRandomGenerators();
    EXPECT_EQ(GetLegacyEmitterRand().GetState(), Rand(kLegacyEmitterSeed).GetState());
    EXPECT_EQ(GetLegacyAnimatorRand().GetState(), Rand(kLegacyAnimatorSeed).GetState());
    EXPECT_EQ(GetEllipsoidEmitterRand().GetState(), Rand(kEllipsoidEmitterSeed).GetState());
    // Generators 1 and 4 belong to no legacy component.
    EXPECT_EQ(GetLevelRandomGenerators().GetGeneratorState(0), nullptr);
    // The argument counts from zero, so 0 and 3 stand for the generators 1 and 4.
    EXPECT_EQ(GetLevelRandomGenerators().GetGeneratorState(3), nullptr);
}

TEST_F(LegacyEmitter, HostileRatesEnergiesAndSizesNeitherCrashNorPassTheLimit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float minEmission, maxEmission, energy, size;
        bool oneShot;
    } cases[] = {
        {nan, nan, 1.0f, 1.0f, false}, {inf, inf, 1.0f, 1.0f, false},  {-inf, -inf, 1.0f, 1.0f, false},
        {1e30f, 1e30f, nan, nan, false}, {1e30f, 1e30f, inf, inf, false}, {-5.0f, 1e38f, 1e38f, -1.0f, false},
        {nan, nan, 1.0f, 1.0f, true},  {1e30f, 1e30f, 1.0f, 1.0f, true},  {-1e30f, -1e30f, 1.0f, 1.0f, true},
    };
    for (const auto& c : cases)
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter("Hostile", "ParticleAnimator", "ParticleRenderer");
        emitter.SetEmission(c.minEmission, c.maxEmission);
        emitter.SetMinEnergy(c.energy);
        emitter.SetMaxEnergy(c.energy);
        emitter.SetMinSize(c.size);
        emitter.SetMaxSize(c.size);
        emitter.SetOneShot(c.oneShot);
        // The ordinary 0.02 s at the end comes after the huge and the NaN frame, so it runs on
        // whatever state those left behind.
        for (float dt : {0.02f, 1e30f, nan, 0.02f})
            emitter.UpdateParticleSystem(dt);
        EXPECT_LE(emitter.GetParticles().size(), size_t(ParticleEmitter::kMaxParticles));
        // The remainder is carried from frame to frame, so a NaN stored there once would spoil
        // each later emission.
        EXPECT_TRUE(std::isfinite(emitter.GetEmissionRemainder()));
    }
}
