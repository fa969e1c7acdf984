// The legacy animator over 10^5 particles (colour, damping, force, random
// force, turn, growth, spin and bounds) against a plain loop of the same
// arithmetic (within 1.5); the world collider's rays for 10^4 particles
// falling onto 100 static boxes against the kit's closest-hit ray test
// over Bullet on the same rays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Benchmarks/Runtime/Graphics/ParticleSystem/ParticleWorldBenchmarkSetup.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// Puts the same particles through an engine component and through a hand-written reference, for
// the animator and for the world collider. Each benchmark makes an emitter with one companion
// component, fills its particle array directly, and calls the component's update itself with a
// fixed step. The animator and its reference carry on from their last result, while the collider
// and its reference start from the saved particles on each call. The game object is destroyed at
// the end of each benchmark.
const uint32_t kAnimatedParticles = 100000;
const uint32_t kCollidingParticles = 10000;
const float kStep = 0.02f;


// Starts the shared world setup, then makes a game object with the emitter and the named
// companion; the nullptr ends the list of class names. The caller has to destroy the game object.
ParticleEmitter& MakeEmitter(const char* companion)
{
    StartParticleWorldBenchmark();
    GameObject& gameObject = CreateGameObject("Legacy", "EllipsoidParticleEmitter", companion, nullptr);
    return *static_cast<ParticleEmitter*>(FindComponentOfClass(gameObject, kEllipsoidParticleEmitterClassID));
}

// ---- The animator --------------------------------------------------------------------------------
// The animator's arithmetic for one particle, written out plainly.
struct PlainAnimation
{
    // Changes for one step, already multiplied by the step length, so the loop does not scale them
    // again.
    Vector3f forceStep, axisStep, rndStep;
    float damp, grow;
    // Five packed colour keys, from the end of life at index 0 to birth at index 4.
    uint32_t table[5];
};

// Advances count particles by one step and widens low and high to hold their new positions, so the
// caller passes an empty box. It removes no dead particles and needs energy that stays at or above
// zero, as the colour index comes from it.
OVANA_BENCHMARK_SCALAR_FUNCTION
void PlainAnimate(const PlainAnimation& a, Particle* particles, uint32_t count, float dt, Rand& rand,
                  Vector3f& low, Vector3f& high)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        Particle& p = particles[i];
        p.energy -= dt;
        // Maps the remaining life to 0..4 and stays just below 4, so that k + 1 is at most 4, the
        // last key. With 9 of 10 seconds left, t is 3.6, k is 3 and f is 153.
        float t = std::fmin(p.energy * 4.0f / p.startEnergy, 4.0f - 0.00001f);
        const int k = int(t);
        const uint32_t f = uint32_t(std::floor((t - float(k)) * 255.0f + 0.5f));
        const uint32_t c0 = a.table[k], c1 = a.table[k + 1];
        // Blends two 8-bit channels in one multiplication. From 0 to 200 at f = 128 gives 128 *
        // 200 >> 8 = 100. A falling channel wraps around, and the mask cuts off the spill: 200 to
        // 100 gives 150.
        const uint32_t even = ((c0 & 0x00FF00FFu) + ((f * ((c1 & 0x00FF00FFu) - (c0 & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
        // The other two channels are shifted down by 8 before the multiplication, so the product
        // lands back in their own bits and needs no shift afterwards.
        const uint32_t odd =
            ((c0 & 0xFF00FF00u) + f * (((c1 >> 8) & 0x00FF00FFu) - ((c0 & 0xFF00FF00u) >> 8))) & 0xFF00FF00u;
        p.color = ColorRGBA8(even | odd);
        p.velocity = p.velocity * a.damp + a.forceStep;
        // Three draws for each particle, in x, y, z order; another order or number would change
        // the random sequence for the particles that follow.
        const float rx = LegacyRandom01(rand), ry = LegacyRandom01(rand), rz = LegacyRandom01(rand);
        // Maps a random 0..1 to -rndStep..rndStep: 0.75 with a step of 0.01 gives 0.0075 - 0.0025
        // = 0.005.
        p.velocity += Vector3f(rx * a.rndStep.x + (1.0f - rx) * -a.rndStep.x, ry * a.rndStep.y + (1.0f - ry) * -a.rndStep.y,
                               rz * a.rndStep.z + (1.0f - rz) * -a.rndStep.z);
        // Adds a change at right angles to the velocity, which approximates a turn about the axis
        // for a small step.
        p.velocity += Cross(a.axisStep, p.velocity);
        p.position += p.velocity * dt;
        p.size *= a.grow;
        low = Vector3f(std::fmin(low.x, p.position.x), std::fmin(low.y, p.position.y), std::fmin(low.z, p.position.z));
        high = Vector3f(std::fmax(high.x, p.position.x), std::fmax(high.y, p.position.y), std::fmax(high.z, p.position.z));
        p.rotation += p.angularVelocity * dt;
    }
}

std::vector<Particle> LongLivedParticles(uint32_t count)
{
    std::vector<Particle> particles(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        Particle& p = particles[i];
        p = Particle{};
        p.position = Vector3f(float(i % 100), float(i / 100 % 100), float(i / 10000));
        p.velocity = Vector3f(1.0f, 2.0f, 0.5f);
        p.size = 0.1f;
        p.angularVelocity = 1.0f;
        // Years of life: no particle dies while the benchmark runs.
        p.energy = p.startEnergy = 1e8f;
        p.color = ColorRGBA8(255, 255, 255, 255);
    }
    return particles;
}

void BM_AnimatorAgainstPlainLoop(benchmark::State& state)
{
    ParticleEmitter& emitter = MakeEmitter("ParticleAnimator");
    ParticleAnimator& animator = *FindComponent<ParticleAnimator>(emitter.GetGameObject());
    animator.force = Vector3f(0.0f, -9.8f, 0.0f);
    animator.rndForce = Vector3f(0.5f, 0.5f, 0.5f);
    animator.worldRotationAxis = Vector3f(0.0f, 1.0f, 0.0f);
    animator.damping = 0.8f;
    animator.sizeGrow = 0.1f;
    ParticleArray& particles = emitter.GetParticles();
    const std::vector<Particle> made = LongLivedParticles(kAnimatedParticles);
    particles.assign(made.data(), made.data() + made.size());
    std::vector<Particle> plain = made;
    ParticleEmitterState emitterState = emitter.GetState();
    emitterState.useWorldSpace = true;

    PlainAnimation a;
    a.forceStep = animator.force * kStep;
    a.axisStep = animator.worldRotationAxis * kStep;
    a.rndStep = animator.rndForce * kStep;
    // Damping and growth are factors per second, so their power gives the factor per step: 0.8 to
    // the power 0.02 is about 0.9955, and 50 such steps make 0.8 again.
    a.damp = std::pow(animator.damping, kStep);
    a.grow = std::pow(1.0f + animator.sizeGrow, kStep);
    // Reversed, because the index falls with the remaining energy: colorAnimation[0], the colour
    // at birth, goes to table[4].
    for (int k = 0; k < 5; ++k)
        a.table[k] = animator.colorAnimation[4 - k].GetUInt32();
    Rand rand(kLegacyAnimatorSeed);

    auto ours = [&] { animator.UpdateAnimator(particles, emitterState, kStep); };
    auto reference = [&] {
        const float infinity = std::numeric_limits<float>::infinity();
        // An inverted infinite box, so the first particle sets both corners.
        Vector3f low(infinity, infinity, infinity), high(-infinity, -infinity, -infinity);
        PlainAnimate(a, plain.data(), kAnimatedParticles, kStep, rand, low, high);
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kAnimatedParticles);
    state.counters["particles"] = double(particles.size());
    DestroyObjectChecked(&emitter.GetGameObject());
}
BENCHMARK(BM_AnimatorAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

// ---- The collider --------------------------------------------------------------------------------

void BM_ColliderRaysAgainstBulletRayTest(benchmark::State& state)
{
    BenchmarkBoxField boxes;
    ParticleEmitter& emitter = MakeEmitter("WorldParticleCollider");
    WorldParticleCollider& collider = *FindComponent<WorldParticleCollider>(emitter.GetGameObject());
    // Each particle has fallen through a box top (or past it, between boxes) in this step.
    std::vector<Particle> made(kCollidingParticles);
    for (uint32_t i = 0; i < kCollidingParticles; ++i)
    {
        Particle& p = made[i];
        p = Particle{};
        // The 10000 particles fill a 100 x 100 grid with 0.19 between neighbours. At 5 units a
        // second a step covers 0.1, so each has come from y = -0.45 down to -0.55.
        p.position = Vector3f(float(i % 100) * 0.19f - 0.4f, -0.55f, float(i / 100 % 100) * 0.19f - 0.4f);
        p.velocity = Vector3f(0.0f, -5.0f, 0.0f);
        p.size = 0.02f;
        p.energy = p.startEnergy = 10.0f;
    }
    ParticleArray& particles = emitter.GetParticles();
    particles.assign(made.data(), made.data() + made.size());
    ParticleEmitterState emitterState = emitter.GetState();
    emitterState.useWorldSpace = true;
    std::vector<Vector3f> origins, directions;
    std::vector<float> lengths;
    for (const Particle& p : made)
    {
        // Rebuilds the path of the step just taken as a ray from its start. The length is 0.1 plus
        // half the size, 0.11 in all; the division below needs a velocity other than zero.
        const Vector3f d = p.velocity * kStep;
        const float length = Magnitude(d);
        origins.push_back(p.position - d);
        directions.push_back(d / length);
        lengths.push_back(length + 0.5f * p.size);
    }
    std::vector<Particle> scratch = made;
    const KitScene& scene = *GetDynamicsScene();

    // Both put the particles back first, so every call meets the boxes alike.
    auto ours = [&] {
        // Overwrites the array in place without resizing it, so it has to hold as many particles
        // as made.
        std::memcpy(static_cast<void*>(particles.data()), made.data(), made.size() * sizeof(Particle));
        collider.UpdateCollider(particles, emitterState, kStep);
    };
    auto reference = [&] {
        // The rays do not read scratch; the copy is there so that both sides pay for it.
        std::memcpy(static_cast<void*>(scratch.data()), made.data(), made.size() * sizeof(Particle));
        uint32_t hits = 0;
        KitRaycastHit hit;
        for (uint32_t i = 0; i < kCollidingParticles; ++i)
            hits += scene.RaycastClosestShape(origins[i], directions[i], lengths[i], ~0u, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(scratch.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, kCollidingParticles);
    // Counts the hits once more outside the timing; the rays are unchanged, so the count describes
    // the timed ones.
    uint32_t hits = 0;
    KitRaycastHit hit;
    for (uint32_t i = 0; i < kCollidingParticles; ++i)
        hits += scene.RaycastClosestShape(origins[i], directions[i], lengths[i], ~0u, hit) ? 1 : 0;
    state.counters["hits"] = double(hits);
    DestroyObjectChecked(&emitter.GetGameObject());
}
BENCHMARK(BM_ColliderRaysAgainstBulletRayTest)->Unit(benchmark::kMicrosecond);
} // namespace
