#pragma once
// ParticleEmitter: the base of the legacy emitter components, which keep
// their particles in one array of Particle records. Every emitter whose game
// object is active is on one process-wide list, updated once a frame
// (UpdateAll): each enabled emitter emits at its rate, then drives the
// ParticleAnimator, the WorldParticleCollider and the ParticleRenderer on its
// game object, in that order. A concrete kind places the new particles
// (InitParticles) and stores the fields.
//
// Sections: the particle; the state handed to the companions; the class
// (life cycle; the frame; emission; fields); the update list.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- The particle -----------------------------------------------------------------------------
struct Particle
{
    // In world space or in the emitter's local space (the state's useWorldSpace).
    Vector3f position;
    // Units per second, in the same space.
    Vector3f velocity;
    float size;
    // Radians, and radians per second.
    float rotation;
    float angularVelocity;
    // Seconds of life left; the particle dies when it reaches 0.
    float energy;
    float startEnergy;
    ColorRGBA8 color;
};

using ParticleArray = dynamic_array<Particle>;

// ---- The state handed to the companions ----------------------------------------------------------
struct ParticleEmitterState
{
    // The box of every particle position, rebuilt by the animator.
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxParticleSize;
    // The largest size a particle can grow to (the animator's).
    float maxParticleSizeGrown;
    float maxEnergy;
    bool useWorldSpace;
    // Set once emission has been on.
    bool hasEmitted;
    bool emit;
};

// ---- The class ----------------------------------------------------------------------------------
class ParticleEmitter : public Component
{
    DECLARE_OBJECT_CLASS(ParticleEmitter, kParticleEmitterClassID, Component)
public:
    // No emitter holds more particles.
    static constexpr int kMaxParticles = 16250;

    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    // ---- Life cycle ----
    // Joins the update list while the game object is active, else leaves it.
    void FinishLoad(int mode) override;
    void Deactivate(int operation) override;
    void Reset() override;

    // ---- The frame ----
    // Once per frame (and once by a level load): with the time manager's
    // delta time of at least 0.0001 s, every listed emitter in list order.
    static void UpdateAll();
    void UpdateParticleSystem(float deltaTime);

    // ---- Emission ----
    // The script's "emit": a change joins or leaves the list as the game
    // object's activity says; turning it on restarts both positions.
    void SetEmit(bool emit);
    bool IsEmitting() const { return m_Emit; }
    void ResetEmitterPosition();
    // Adds up to count particles (the array never holds more than kMaxParticles).
    void Emit(unsigned count, float invDeltaTime);
    void EmitPerFrame(float deltaTime);
    void CalculateEmitVelocity(float invDeltaTime, Vector3f& velocity, Matrix3f& matrix);
    // The particles the next EmitPerFrame reserves room for:
    // min(kMaxParticles, emission x energy) rounded up, or the burst rounded.
    int CalculateCapacity() const;

    // ---- Fields ----
    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleArray& GetParticles() const { return m_Particles; }
    const ParticleEmitterState& GetState() const { return m_State; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    float GetMinEmission() const { return m_MinEmission; }
    float GetMaxEmission() const { return m_MaxEmission; }
    void SetEmission(float minEmission, float maxEmission)
    {
        m_MinEmission = minEmission;
        m_MaxEmission = maxEmission;
    }
    float GetMaxSize() const { return m_MaxSize; }
    void SetMaxSize(float size) { m_MaxSize = size; }
    float GetMaxEnergy() const { return m_MaxEnergy; }
    void SetMaxEnergy(float energy) { m_MaxEnergy = energy; }
    float GetEmitterVelocityScale() const { return m_EmitterVelocityScale; }
    void SetEmitterVelocityScale(float scale) { m_EmitterVelocityScale = scale; }
    const Vector3f& GetWorldVelocity() const { return m_WorldVelocity; }
    void SetWorldVelocity(const Vector3f& velocity) { m_WorldVelocity = velocity; }
    const Vector3f& GetLocalVelocity() const { return m_LocalVelocity; }
    void SetLocalVelocity(const Vector3f& velocity) { m_LocalVelocity = velocity; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }
    bool GetOneShot() const { return m_OneShot; }
    void SetOneShot(bool oneShot) { m_OneShot = oneShot; }
    float GetEmissionRemainder() const { return m_EmissionRemainder; }
    const Vector3f& GetEmitterPosition() const { return m_EmitterPosition; }
    const Vector3f& GetPreviousEmitterPosition() const { return m_PreviousEmitterPosition; }
    bool IsInUpdateList() const { return m_UpdateListNode.IsInList(); }

protected:
    // Places and initialises particles [first, particles.size()): position,
    // velocity from the emit velocity, size, energy, colour.
    virtual void InitParticles(ParticleArray& particles, const Vector3f& emitVelocity, const Matrix3f& emitMatrix,
                               size_t first) = 0;

    Vector3f m_EmitterPosition;
    Vector3f m_PreviousEmitterPosition;
    ParticleArray m_Particles;
    ParticleEmitterState m_State;
    float m_EmissionRemainder;
    float m_MaxSize;
    float m_MaxEnergy;
    float m_MinEmission;
    float m_MaxEmission;
    float m_EmitterVelocityScale;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    bool m_UseWorldSpace;
    bool m_Enabled;
    bool m_Emit;
    bool m_OneShot;
    // Set until the first emission after creation.
    bool m_ResetPositionOnEmit;

private:
    // Into the update list while the game object is active, else out.
    void UpdateListMembership();
    Vector3f EmitterPositionNow();

    ListNode<ParticleEmitter> m_UpdateListNode;
};

DECLARE_CLASS_ENTRY(ParticleEmitter)

// ---- The update list --------------------------------------------------------------------------------
// How many emitters are listed (tests).
unsigned CountListedParticleEmitters();
