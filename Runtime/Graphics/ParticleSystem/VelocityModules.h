#pragma once
// The velocity over lifetime and force over lifetime modules: a vector per
// axis as three MinMaxCurves over the particle's normalised age, in the
// particles' space or in world space ("inWorldSpace"). VelocityModule adds
// it to the particle's animatedVelocity, which holds for one step only (the
// initial module resets it), so it moves particles without changing their
// own velocity. ForceModule accelerates: it adds force times the step to
// the velocity. Both run in a step after the rotation module, the velocity
// first; both have a closed form for the procedural simulation (the whole
// effect since a particle's birth) and a displacement range for the
// analytic bounds.
//
// Sections: velocity; force.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

// ---- Velocity ---------------------------------------------------------------------------------
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false), inWorldSpace(false), random(0) {}

    MinMaxCurve x, y, z;
    bool inWorldSpace;
    // Kept with the module's stored form; nothing draws from it.
    ParticleRandom random;

    // animatedVelocity[i] += the curves at the particle's age, for from <= i < to.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to) const;
    // The procedural path: every particle's position moves by what the
    // velocity carried it since its birth, and its animatedVelocity takes
    // the velocity of its age, as Update gives it.
    void Integrate(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                   ParticleBuffer& buffer) const;
    // The displacement the module can cause within time seconds (a
    // lifetime); worldFrame is the transform's world rotation and position
    // without scale.
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& worldFrame, float time) const;
    // The three curves' fits rebuilt.
    void CheckConsistency();

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("x", x);
        transfer.Transfer("y", y);
        transfer.Transfer("z", z);
        transfer.Transfer("inWorldSpace", inWorldSpace);
        transfer.Align();
    }
};

// ---- Force --------------------------------------------------------------------------------------
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false), random(0) {}

    MinMaxCurve x, y, z;
    bool inWorldSpace;
    bool randomizePerFrame;
    // Draws the fractions of every particle and step while
    // "randomizePerFrame" is set; seeded with 0 once and never again.
    ParticleRandom random;

    // velocity[i] += the force at the particle's age times dt, for from <= i < to.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt);
    // The procedural path: every particle's position and velocity take
    // the force's whole effect since its birth (the fractions fixed for
    // its life).
    void Integrate(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                   ParticleBuffer& buffer) const;
    // As the velocity module's, from the twice-integrated curves.
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& worldFrame, float time) const;
    void CheckConsistency();

    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("x", x);
        transfer.Transfer("y", y);
        transfer.Transfer("z", z);
        transfer.Transfer("inWorldSpace", inWorldSpace);
        transfer.Transfer("randomizePerFrame", randomizePerFrame);
        transfer.Align();
    }
};
