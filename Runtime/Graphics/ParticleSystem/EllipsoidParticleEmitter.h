#pragma once
// EllipsoidParticleEmitter: the legacy emitter kind the player builds. New
// particles start at random points inside an ellipsoid around the emitter
// (its radii along the emitter's axes), with the emitter's velocity plus a
// random share of "rndVelocity" per axis, random sizes and energies between
// the stored limits, white; every number drawn from the ellipsoid's
// generator (LegacyParticleRandom.h), eight per particle.
//
// Sections: the class; transfer.

#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"

// ---- The class ----------------------------------------------------------------------------------
class EllipsoidParticleEmitter : public ParticleEmitter
{
    DECLARE_OBJECT_CLASS(EllipsoidParticleEmitter, kEllipsoidParticleEmitterClassID, ParticleEmitter)
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;

    float GetMinSize() const { return m_MinSize; }
    void SetMinSize(float size) { m_MinSize = size; }
    float GetMinEnergy() const { return m_MinEnergy; }
    void SetMinEnergy(float energy) { m_MinEnergy = energy; }
    const Vector3f& GetRndVelocity() const { return m_RndVelocity; }
    void SetRndVelocity(const Vector3f& velocity) { m_RndVelocity = velocity; }
    const Vector3f& GetEllipsoid() const { return m_Ellipsoid; }
    void SetEllipsoid(const Vector3f& radii) { m_Ellipsoid = radii; }

    DECLARE_OBJECT_SERIALIZE()

protected:
    void InitParticles(ParticleArray& particles, const Vector3f& emitVelocity, const Matrix3f& emitMatrix,
                       size_t first) override;

private:
    float m_MinSize;
    float m_MinEnergy;
    // Up to this much, either way per axis, is added to a new particle's velocity.
    Vector3f m_RndVelocity;
    // The radii along the emitter's x, y and z axes.
    Vector3f m_Ellipsoid;
};

DECLARE_CLASS_ENTRY(EllipsoidParticleEmitter)

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Enabled", m_Enabled);
    transfer.Transfer("m_Emit", m_Emit);
    transfer.Transfer("m_OneShot", m_OneShot);
    transfer.Transfer("m_UseWorldSpace", m_UseWorldSpace);
    transfer.Align();
    transfer.Transfer("minSize", m_MinSize);
    transfer.Transfer("maxSize", m_MaxSize);
    transfer.Transfer("minEnergy", m_MinEnergy);
    transfer.Transfer("maxEnergy", m_MaxEnergy);
    transfer.Transfer("minEmission", m_MinEmission);
    transfer.Transfer("maxEmission", m_MaxEmission);
    transfer.Transfer("worldVelocity", m_WorldVelocity);
    transfer.Transfer("localVelocity", m_LocalVelocity);
    transfer.Transfer("rndVelocity", m_RndVelocity);
    transfer.Transfer("emitterVelocityScale", m_EmitterVelocityScale);
    transfer.Transfer("m_Ellipsoid", m_Ellipsoid);
}
