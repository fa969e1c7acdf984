#include "Runtime/Graphics/ParticleSystem/InitialModule.h"

#include <algorithm>

namespace
{
Vector3f gParticleGravity(0.0f, -9.81f, 0.0f);
// One step below the float nearest 1e-8 (bits 0x322BCC76).
const float kNegligibleSquaredVelocity = 9.999999e-9f;
} // namespace

void SetParticleGravity(const Vector3f& gravity) { gParticleGravity = gravity; }
const Vector3f& GetParticleGravity() { return gParticleGravity; }

InitialModule::InitialModule()
    : ParticleSystemModule(true), gravityModifier(0.0f), inheritVelocity(0.0f), maxNumParticles(1000), random(0)
{
}

void InitialModule::Seed(const ParticleSystemMainSettings& settings)
{
    random = ParticleRandom(settings.randomSeed != 0 ? settings.randomSeed : NextAutomaticParticleSeed());
}

void InitialModule::CheckConsistency()
{
    const float lifetime = startLifetime.scalar;
    startLifetime.SetScalar(!(lifetime >= 0.05f) ? 0.05f : std::min(lifetime, 100000000.0f));
    startSize.SetScalar(std::max(startSize.scalar, 0.0f));
    maxNumParticles = std::max(maxNumParticles, 0);
}

void InitialModule::Start(const ParticleSystemMainSettings& settings, ParticleBuffer& buffer, const Matrix4x4f& M,
                          uint32_t first, float t)
{
    const float tn = t / settings.lengthInSec;
    const Vector3f origin = M.GetPosition();
    const Vector3f direction = M.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const uint32_t count = buffer.Count();
    for (uint32_t i = first; i < count; ++i)
    {
        const uint32_t u = random.Get();
        const ColorRGBA8 colour = startColor.Evaluate(tn, RandomWordToByte(u));
        const float r = RandomWordToFloat(u);
        const float size = startSize.Evaluate(tn, r);
        const float lifetime = startLifetime.Evaluate(tn, r);
        const float rotation = startRotation.Evaluate(tn, r);
        buffer.position[i] = origin;
        buffer.velocity[i] = direction;
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.lifetime[i] = buffer.startLifetime[i] = std::max(lifetime, 0.0f);
        buffer.size[i] = std::max(size, 0.0f);
        buffer.rotation[i] = rotation;
        if (buffer.usesRotationalSpeed)
            buffer.rotationalSpeed[i] = 0.0f;
        buffer.color[i] = colour;
        buffer.randomSeed[i] = random.Get();
        if (buffer.usesAxisOfRotation)
            buffer.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < buffer.numEmitAccumulators; ++k)
            buffer.emitAccumulator[k][i] = 0.0f;
    }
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
    const Vector3f dv = GetGravity(settings, runtime) * dt;
    if (!(SqrMagnitude(dv) < kNegligibleSquaredVelocity))
        for (uint32_t i = from; i < to; ++i)
            buffer.velocity[i] += dv;
    for (uint32_t i = from; i < to; ++i)
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (buffer.usesRotationalSpeed)
        for (uint32_t i = from; i < to; ++i)
            buffer.rotationalSpeed[i] = 0.0f;
}
