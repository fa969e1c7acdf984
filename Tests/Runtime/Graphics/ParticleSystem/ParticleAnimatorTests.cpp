// The legacy animator: a dying particle's slot taken and updated by the
// last in the same frame; damping however the second is cut into frames;
// the colour at quarters of the life; autodestruct after a one-shot burst;
// the bounds; particles left alone while the simulation stops.
#include <cmath>
#include <vector>

#include "LegacyParticleTestEnvironment.h"

namespace
{
using LegacyAnimator = LegacyParticleFixture;
} // namespace

// The dead slot is refilled from the end of the array, so the update has to process the same slot
// again before it goes on. Stepping past it would leave the moved particle a frame behind, at
// energy 2 and x 0.
TEST_F(LegacyAnimator, AParticleWhoseEnergyRunsOutIsRemovedAndTheLastIsUpdatedInItsSlotTheSameFrame)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Ageing", "ParticleAnimator");
    ParticleArray& particles = emitter.GetParticles();
    // Energy 0.01 is less than the 0.02 step, so this one runs out in the single update.
    particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.01f));
    particles.push_back(MakeParticle(Vector3f(5.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f));
    particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 2.0f, 2.0f));
    ParticleEmitterState state = emitter.GetState();
    AnimatorOf(emitter).UpdateAnimator(particles, state, 0.02f);
    ASSERT_EQ(particles.size(), 2u);
    // The last one moved into slot 0 and was aged and moved there.
    EXPECT_FLOAT_EQ(particles[0].energy, 1.98f);
    EXPECT_FLOAT_EQ(particles[0].position.x, 0.02f);
    EXPECT_FLOAT_EQ(particles[1].position.x, 5.0f);
    // The bounds take in the two survivors where they end up. The dead particle and the last one's
    // starting place are both at x 0, so a minimum of 0 would mean that one of those had been
    // counted.
    EXPECT_FLOAT_EQ(state.boundsMin.x, 0.02f);
    EXPECT_FLOAT_EQ(state.boundsMax.x, 5.0f);
}

// The factors of all frames must multiply to 0.5: with three frames each is about 0.794, the cube
// root of 0.5. A factor linear in the step, 1 - 0.5 / 3, would end near 2.31 instead of 2.
TEST_F(LegacyAnimator, HalfDampingTakesFourToTwoInOneSecondWhateverTheFrames)
{
    const int frameCounts[] = {1, 3, 10, 60, 1000};
    for (int frames : frameCounts)
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter("Damped", "ParticleAnimator");
        AnimatorOf(emitter).damping = 0.5f;
        ParticleArray& particles = emitter.GetParticles();
        // Ten seconds of energy outlast the simulated second, so slot 0 still holds this particle
        // when it is read.
        particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 4.0f, 0.0f), 10.0f, 10.0f));
        ParticleEmitterState state = emitter.GetState();
        for (int i = 0; i < frames; ++i)
            AnimatorOf(emitter).UpdateAnimator(particles, state, 1.0f / float(frames));
        EXPECT_NEAR(particles[0].velocity.y, 2.0f, 2e-4f) << frames << " frames";
    }
}

TEST_F(LegacyAnimator, AQuarterHalfAndThreeQuartersThroughTheLifeShowTheMiddleColoursExactly)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Colours", "ParticleAnimator");
    ParticleAnimator& animator = AnimatorOf(emitter);
    const ColorRGBA8 colours[ParticleAnimator::kColorCount] = {
        ColorRGBA8(255, 0, 0, 255), ColorRGBA8(0, 255, 0, 200), ColorRGBA8(0, 0, 255, 150),
        ColorRGBA8(10, 20, 30, 100), ColorRGBA8(200, 100, 50, 0)};
    for (int k = 0; k < ParticleAnimator::kColorCount; ++k)
        animator.colorAnimation[k] = colours[k];
    // The five colours sit at the quarters of the life, so the place among them is 4 * (1 -
    // energyLeft / 2): 1.5 left gives 1, 1.0 gives 2 and 0.5 gives 3, whole numbers that need no
    // blend.
    const struct
    {
        float energyLeft;
        int colour;
    } cases[] = {{1.5f, 1}, {1.0f, 2}, {0.5f, 3}};
    for (const auto& c : cases)
    {
        ParticleArray& particles = emitter.GetParticles();
        // The cases share one emitter, so the last case's particle must go for slot 0 to be this
        // one's.
        particles.clear();
        // Aged by the frame into energyLeft of 2.
        particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f),
                                         c.energyLeft + 0.25f, 2.0f));
        ParticleEmitterState state = emitter.GetState();
        // The step and the energies are exact in binary, 1.75 - 0.25 being exactly 1.5, which lets
        // the colours be compared for equality.
        animator.UpdateAnimator(particles, state, 0.25f);
        EXPECT_EQ(particles[0].color, colours[c.colour]) << "energy left " << c.energyLeft;
    }
    // Just born and nearly dead: next to the first and the last colour.
    ParticleArray& particles = emitter.GetParticles();
    particles.clear();
    particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 2.0f, 2.0f));
    // About 1e-4 of 2 is left after the step, place 3.9998 of 4. The fourth colour's share of
    // 0.0002 shifts a channel by less than 0.04, too little to show in a byte.
    particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1e-4f + 1e-6f, 2.0f));
    ParticleEmitterState state = emitter.GetState();
    animator.UpdateAnimator(particles, state, 1e-6f);
    EXPECT_NEAR(particles[0].color.r, 255, 1);
    EXPECT_NEAR(particles[0].color.g, 0, 1);
    EXPECT_EQ(particles[1].color, colours[4]);
    // Switched off, the colour is the particle's own.
    animator.doesAnimateColor = false;
    particles[0].color = ColorRGBA8(1, 2, 3, 4);
    // The second particle runs out in this step, but as the last in the array it leaves slot 0
    // undisturbed.
    animator.UpdateAnimator(particles, state, 0.01f);
    EXPECT_EQ(particles[0].color, ColorRGBA8(1, 2, 3, 4));
}

TEST_F(LegacyAnimator, AnArmedOneShotDestroysItsObjectAfterTheBurstAndEmitsNoSecondOne)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Burst", "ParticleAnimator");
    emitter.SetOneShot(true);
    emitter.SetEmission(5.0f, 5.0f);
    emitter.SetMinEnergy(0.125f);
    // Equal limits fix the life at 0.125, exactly two frames of 0.0625, so neither chance nor
    // rounding can shift the frame in which the burst ends.
    emitter.SetMaxEnergy(0.125f);
    AnimatorOf(emitter).autodestruct = ParticleAnimator::kAutodestructArmed;
    // The id outlives the object, so the loop can ask whether the emitter still exists before it
    // touches the reference.
    const int32_t id = emitter.GetGameObject().GetInstanceID();
    std::vector<size_t> counts;
    // The limit of four frames ends the loop even if nothing is destroyed; the extra count then
    // fails the comparison below.
    for (int frame = 0; frame < 4 && Object::IDToPointer(id) != nullptr; ++frame)
    {
        emitter.UpdateParticleSystem(0.0625f);
        counts.push_back(emitter.GetParticles().size());
        // Destruction has to wait for the delayed calls, because the emitter is still in use after
        // its update returns.
        EXPECT_NE(Object::IDToPointer(id), nullptr) << "destroyed during the emitter's update";
        delayedCalls->Update(2);
    }
    // The burst, its death, the frame that finds it gone and destroys.
    EXPECT_EQ(counts, (std::vector<size_t>{5, 0, 0}));
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

TEST_F(LegacyAnimator, AnArmedEmitterSwitchedOffAfterEmittingIsDestroyedOnceItsParticlesAreGone)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Stopped", "ParticleAnimator");
    ParticleAnimator& animator = AnimatorOf(emitter);
    animator.autodestruct = ParticleAnimator::kAutodestructArmed;
    const ParticleEmitterState& state = emitter.GetState();
    emitter.UpdateParticleSystem(0.0625f);
    // Nothing emitted yet, but emission has been on: armed alone keeps it.
    EXPECT_FALSE(animator.ShouldAutodestruct(state));
    emitter.SetEmit(false);
    emitter.UpdateParticleSystem(0.0625f);
    // This only asks the question. The delayed calls are not run in this test, so the emitter and
    // animator stay usable for the next check.
    EXPECT_TRUE(animator.ShouldAutodestruct(state));
    animator.autodestruct = ParticleAnimator::kAutodestructOff;
    EXPECT_FALSE(animator.ShouldAutodestruct(state));
}

TEST_F(LegacyAnimator, WithTheSimulationStoppedNothingAgesOrMoves)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Still", "ParticleAnimator");
    ParticleAnimator& animator = AnimatorOf(emitter);
    animator.stopSimulation = true;
    animator.autodestruct = ParticleAnimator::kAutodestructArmed;
    ParticleArray& particles = emitter.GetParticles();
    // With 0.01 of energy and a step of 1, a running simulation would remove this particle at
    // once.
    particles.push_back(MakeParticle(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 1.0f, 1.0f), 0.01f));
    ParticleEmitterState state = emitter.GetState();
    animator.UpdateAnimator(particles, state, 1.0f);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].position, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(particles[0].energy, 0.01f);
    // The particles were seen.
    EXPECT_EQ(animator.autodestruct, ParticleAnimator::kAutodestructSeenParticles);
}

// The order of the steps shows in the numbers: turning before the force is added would leave x at
// 1 instead of 3.5.
TEST_F(LegacyAnimator, ForcesTurnAndGrowAsTheirStepsSay)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Pushed", "ParticleAnimator");
    ParticleAnimator& animator = AnimatorOf(emitter);
    animator.force = Vector3f(0.0f, -10.0f, 0.0f);
    animator.worldRotationAxis = Vector3f(0.0f, 0.0f, 1.0f);
    animator.sizeGrow = 1.0f;
    ParticleArray& particles = emitter.GetParticles();
    particles.push_back(MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 5.0f, 5.0f));
    particles[0].angularVelocity = 2.0f;
    ParticleEmitterState state = emitter.GetState();
    state.maxParticleSize = 1.0f;
    // The grown size is worked out from this energy, not from the particle's 5, which would give
    // 32 instead of 8.
    state.maxEnergy = 3.0f;
    animator.UpdateAnimator(particles, state, 0.5f);
    // v = (1, -5, 0), then turned: v + (0, 0, 0.5) x v = (1 + 2.5, -5 + 0.5, 0).
    EXPECT_FLOAT_EQ(particles[0].velocity.x, 3.5f);
    EXPECT_FLOAT_EQ(particles[0].velocity.y, -4.5f);
    // The move uses the velocity after force and turn, -4.5 * 0.5; the velocity before the turn
    // would give -2.5.
    EXPECT_FLOAT_EQ(particles[0].position.y, -2.25f);
    // Growth compounds: a sizeGrow of 1 doubles the size each second, so half a second multiplies
    // it by the root of 2, not by 1.5.
    EXPECT_FLOAT_EQ(particles[0].size, std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(particles[0].rotation, 1.0f);
    // A size that doubles every second reaches 8 times in three.
    EXPECT_FLOAT_EQ(state.maxParticleSizeGrown, 8.0f);
}
