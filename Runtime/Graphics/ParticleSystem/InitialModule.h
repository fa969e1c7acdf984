#pragma once
// InitialModule: each new particle's start values, the system's capacity,
// gravity in every step, and the system's random generator. It always
// runs, whatever its switch says, and is always stored switched on.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Serialize/TransferNamedType.h"

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier;
    float inheritVelocity;
    int maxNumParticles;
    ParticleRandom random;

    // With "randomSeed", or the next automatic seed when it is 0.
    void Seed(const ParticleSystemMainSettings& settings);
    // Lifetime scalar into [0.05, 1e8], size scalar at least 0, capacity at least 0.
    void CheckConsistency();

    // Start values of particles [first, Count()) emitted with matrix M at system time t.
    void Start(const ParticleSystemMainSettings& settings, ParticleBuffer& buffer, const Matrix4x4f& M,
               uint32_t first, float t);
    // Appends the particles of one recorded emission that are still alive
    // at its age (the procedural synthesis): the same start values and
    // draws as Start at the emission's time, each particle's lifetime
    // already shortened by its age, which goes to ages (room for the
    // emission's count). A particle found dead draws only its first number.
    // Returns how many were appended; none when the buffer cannot grow.
    uint32_t StartProcedural(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                             ParticleBuffer& buffer, const PrewarmEmission& emission, float* ages);
    // The physics gravity times the modifier, in the particles' space.
    Vector3f GetGravity(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime) const;
    // One step over [from, to): gravity, then the per-step resets.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt) const;
    // The same step for particle i alone, with GetGravity already taken:
    // new particles each take their own share of a step.
    static void UpdateOne(ParticleBuffer& buffer, uint32_t i, const Vector3f& gravity, float dt)
    {
        const Vector3f dv = gravity * dt;
        if (!(SqrMagnitude(dv) < kNegligibleSquaredVelocity))
            buffer.velocity[i] += dv;
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        if (buffer.usesRotationalSpeed)
            buffer.rotationalSpeed[i] = 0.0f;
    }

    // One step below the float nearest 1e-8 (bits 0x322BCC76): a smaller
    // change of velocity is not applied.
    static constexpr float kNegligibleSquaredVelocity = 9.999999e-9f;

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The physics gravity the module scales; the particle area reads it through
// this so its jobs never touch the physics manager.
void SetParticleGravity(const Vector3f& gravity);
const Vector3f& GetParticleGravity();

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    enabled = true;
    TransferEnabled(transfer);
    transfer.Transfer("startLifetime", startLifetime);
    transfer.Transfer("startSpeed", startSpeed);
    transfer.Transfer("startColor", startColor);
    transfer.Transfer("startSize", startSize);
    transfer.Transfer("startRotation", startRotation);
    transfer.Transfer("gravityModifier", gravityModifier);
    transfer.Transfer("inheritVelocity", inheritVelocity);
    TransferAsInt(transfer, "maxNumParticles", maxNumParticles);
}
