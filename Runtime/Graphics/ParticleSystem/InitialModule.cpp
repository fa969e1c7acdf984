/*
 * Gives new particles their starting values and applies gravity in each step. Start fills slots
 * the caller has already added to the buffer, while StartProcedural grows the buffer itself, gives
 * each particle an age and keeps only those still alive. Both draw from the module's random
 * member, which Seed sets, so the number and order of draws decide what a given seed produces.
 * Update adds gravity to the lasting velocity and clears the values that hold for one step only.
 */
#include "Runtime/Graphics/ParticleSystem/InitialModule.h"

#include <algorithm>

namespace
{
// One value shared by all the modules; GetGravity reads it on each call, so a change takes effect
// at the next Update.
Vector3f gParticleGravity(0.0f, -9.81f, 0.0f);
} // namespace

void SetParticleGravity(const Vector3f& gravity) { gParticleGravity = gravity; }
const Vector3f& GetParticleGravity() { return gParticleGravity; }

InitialModule::InitialModule()
    : ParticleSystemModule(true), gravityModifier(0.0f), inheritVelocity(0.0f), maxNumParticles(1000), random(0)
{
}

void InitialModule::Seed(const ParticleSystemMainSettings& settings)
{
    // A seed of 0 asks for an automatic one; any other value restarts the same sequence.
    random = ParticleRandom(settings.randomSeed != 0 ? settings.randomSeed : NextAutomaticParticleSeed());
}

void InitialModule::CheckConsistency()
{
    const float lifetime = startLifetime.scalar;
    // The negated test also catches a not-a-number, for which every comparison is false: it
    // becomes 0.05, as does 0.01.
    startLifetime.SetScalar(!(lifetime >= 0.05f) ? 0.05f : std::min(lifetime, 100000000.0f));
    startSize.SetScalar(std::max(startSize.scalar, 0.0f));
    maxNumParticles = std::max(maxNumParticles, 0);
}

// The buffer's count must already include the new particles: the slots from first up to Count()
// are written. M leads from the emitter's space to the space the particles live in.
void InitialModule::Start(const ParticleSystemMainSettings& settings, ParticleBuffer& buffer, const Matrix4x4f& M,
                          uint32_t first, float t)
{
    const float tn = t / settings.lengthInSec;
    const Vector3f origin = M.GetPosition();
    // The emitter's forward axis, without M's translation. No speed is applied to it in this
    // method.
    const Vector3f direction = M.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const uint32_t count = buffer.Count();
    // Raw array starts: a colour's byte stores may alias anything, and would
    // make the compiler reload every array's start after each of them.
    Vector3f* position = buffer.position.data();
    Vector3f* velocity = buffer.velocity.data();
    Vector3f* animatedVelocity = buffer.animatedVelocity.data();
    float* lifetimes = buffer.lifetime.data();
    float* startLifetimes = buffer.startLifetime.data();
    float* sizes = buffer.size.data();
    float* rotations = buffer.rotation.data();
    ColorRGBA8* colors = buffer.color.data();
    uint32_t* seeds = buffer.randomSeed.data();
    for (uint32_t i = first; i < count; ++i)
    {
        // One word drives colour, size, lifetime and rotation, so these vary together within a
        // particle. The second word, drawn at the end of the loop, becomes the particle's own
        // seed.
        const uint32_t u = random.Get();
        const ColorRGBA8 colour = startColor.Evaluate(tn, RandomWordToByte(u));
        const float r = RandomWordToFloat(u);
        const float size = startSize.Evaluate(tn, r);
        const float lifetime = std::max(startLifetime.Evaluate(tn, r), 0.0f);
        const float rotation = startRotation.Evaluate(tn, r);
        position[i] = origin;
        velocity[i] = direction;
        animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        // Both start equal; lifetime is the time remaining, so startLifetime minus lifetime is the
        // age.
        lifetimes[i] = startLifetimes[i] = lifetime;
        sizes[i] = std::max(size, 0.0f);
        rotations[i] = rotation;
        colors[i] = colour;
        seeds[i] = random.Get();
    }
    // The optional arrays, only when present.
    if (buffer.usesRotationalSpeed)
        for (uint32_t i = first; i < count; ++i)
            buffer.rotationalSpeed[i] = 0.0f;
    if (buffer.usesAxisOfRotation)
        for (uint32_t i = first; i < count; ++i)
            buffer.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int k = 0; k < buffer.numEmitAccumulators; ++k)
        for (uint32_t i = first; i < count; ++i)
            buffer.emitAccumulator[k][i] = 0.0f;
}

uint32_t InitialModule::StartProcedural(const ParticleSystemMainSettings& settings,
                                        const ParticleSystemRuntime& runtime, ParticleBuffer& buffer,
                                        const PrewarmEmission& emission, float* ages)
{
    // The buffer is grown for the whole emission first and cut back at the end; if it cannot grow,
    // nothing is started and no random word is drawn.
    const uint32_t first = buffer.Count();
    if (emission.count == 0 || !buffer.SetCount(first + emission.count))
        return 0;
    // Particles that move with the transform start in the emitter's own space, so no matrix is
    // applied to them.
    const Matrix4x4f M = settings.moveWithTransform ? Matrix4x4f() : runtime.localToWorld;
    const Vector3f origin = M.GetPosition();
    const Vector3f direction = M.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const float tn = emission.time / settings.lengthInSec;
    // i is the next slot to fill and k the particle being tried. i moves on only when a particle
    // is kept, so the survivors lie without gaps.
    uint32_t i = first;
    for (uint32_t k = 0; k < emission.count; ++k)
    {
        const uint32_t u = random.Get();
        const ColorRGBA8 colour = startColor.Evaluate(tn, RandomWordToByte(u));
        const float r = RandomWordToFloat(u);
        const float size = startSize.Evaluate(tn, r);
        const float lifetime = std::max(startLifetime.Evaluate(tn, r), 0.0f);
        const float rotation = startRotation.Evaluate(tn, r);
        // A rate particle was born its share of the step before the step's end.
        const float age = emission.age + (k < emission.timedCount
                                              ? (static_cast<float>(k) + emission.accumulator) * emission.interval
                                              : 0.0f);
        // With emission.age 2, accumulator 0.25 and interval 0.5, rate particle k = 1 has age 2 +
        // 1.25 x 0.5 = 2.625, and a lifetime of 3 leaves 0.375. Burst particles, from timedCount
        // on, have age 2.
        const float remaining = lifetime - age;
        // Drops particles that have already died, and a not-a-number too; exactly 0 remaining is
        // kept.
        if (!(remaining >= 0.0f))
            continue;
        buffer.position[i] = origin;
        buffer.velocity[i] = direction;
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.lifetime[i] = remaining;
        buffer.startLifetime[i] = lifetime;
        buffer.size[i] = std::max(size, 0.0f);
        buffer.rotation[i] = rotation;
        buffer.color[i] = colour;
        // Drawn after the test above, so a dropped particle uses one random word and a kept one
        // two.
        buffer.randomSeed[i] = random.Get();
        if (buffer.usesRotationalSpeed)
            buffer.rotationalSpeed[i] = 0.0f;
        if (buffer.usesAxisOfRotation)
            buffer.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int a = 0; a < buffer.numEmitAccumulators; ++a)
            buffer.emitAccumulator[a][i] = 0.0f;
        // Indexed from 0 by survivor, not by buffer slot; the caller provides room for up to
        // emission.count ages.
        ages[i - first] = age;
        ++i;
    }
    // Cuts off the slots that dropped particles left unused.
    buffer.SetCount(i);
    return i - first;
}

Vector3f InitialModule::GetGravity(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime) const
{
    const Vector3f gravity = GetParticleGravity() * gravityModifier;
    // Local particles feel gravity turned into the emitter's space.
    return settings.moveWithTransform ? runtime.worldToLocal.MultiplyVector3(gravity) : gravity;
}

void InitialModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                           ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt) const
{
    // With a gravityModifier of 0 the change is zero and the pass over the velocities is skipped.
    const Vector3f dv = GetGravity(settings, runtime) * dt;
    if (!(SqrMagnitude(dv) < kNegligibleSquaredVelocity))
        for (uint32_t i = from; i < to; ++i)
            buffer.velocity[i] += dv;
    // Unlike velocity, these do not carry over between steps, so whatever adds to them in a step
    // has to run after this.
    for (uint32_t i = from; i < to; ++i)
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (buffer.usesRotationalSpeed)
        for (uint32_t i = from; i < to; ++i)
            buffer.rotationalSpeed[i] = 0.0f;
}
