#pragma once
// ParticleAnimator: the companion of a legacy emitter on the same game
// object that ages its particles (removing the dead ones), damps, pushes,
// shakes and turns their velocities, moves them, grows and spins them,
// fades their colour through five colours and rebuilds the bounds of the
// cloud; with "autodestruct" armed it destroys its game object once the
// particles are gone. The emitter calls it once a frame.
//
// Sections: the class (the update; fields); transfer.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// ---- The class ----------------------------------------------------------------------------------
class ParticleAnimator : public Component
{
    DECLARE_OBJECT_CLASS(ParticleAnimator, kParticleAnimatorClassID, Component)
public:
    enum : int
    {
        kColorCount = 5,
    };
    enum Autodestruct : int
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        // Armed, and the particles have been seen.
        kAutodestructSeenParticles = 2,
    };

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;

    // ---- The update ----
    void UpdateAnimator(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);
    // Ages, moves and colours every particle, widening the state's bounds.
    void UpdateParticles(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);
    bool ShouldAutodestruct(const ParticleEmitterState& state) const;

    // ---- Fields ----
    Vector3f worldRotationAxis;
    Vector3f localRotationAxis;
    Vector3f rndForce;
    Vector3f force;
    // The share of the velocity kept per second.
    float damping;
    // Relative growth of the size per second.
    float sizeGrow;
    // From birth (0) to death (4).
    ColorRGBA8 colorAnimation[kColorCount];
    int autodestruct;
    bool doesAnimateColor;
    // Particles are neither aged nor moved.
    bool stopSimulation;

    DECLARE_OBJECT_SERIALIZE()
};

DECLARE_CLASS_ENTRY(ParticleAnimator)

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_DoesAnimateColor", doesAnimateColor);
    transfer.Transfer("m_StopSimulation", stopSimulation);
    transfer.Align();
    transfer.Transfer("m_WorldRotationAxis", worldRotationAxis);
    transfer.Transfer("m_LocalRotationAxis", localRotationAxis);
    transfer.Transfer("m_SizeGrow", sizeGrow);
    transfer.Transfer("m_RndForce", rndForce);
    transfer.Transfer("m_Force", force);
    transfer.Transfer("m_Damping", damping);
    transfer.Transfer("m_Autodestruct", autodestruct);
    transfer.Transfer("m_Color0", colorAnimation[0]);
    transfer.Transfer("m_Color1", colorAnimation[1]);
    transfer.Transfer("m_Color2", colorAnimation[2]);
    transfer.Transfer("m_Color3", colorAnimation[3]);
    transfer.Transfer("m_Color4", colorAnimation[4]);
}
