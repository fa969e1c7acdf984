#pragma once
// WorldParticleCollider: the companion of a legacy emitter on the same game
// object that bounces its particles off the physics scene. After the
// animator has moved them, one ray per moving particle follows the path it
// travelled this frame (the physics manager's single raycast); a particle
// whose path meets a collider is put back on the surface, reflected and
// damped, loses energy, may die, and both game objects may be told
// ("OnParticleCollision", the emitter's first).
//
// Sections: the class (the update; fields).

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"

// ---- The class ----------------------------------------------------------------------------------
class WorldParticleCollider : public Component
{
    DECLARE_OBJECT_CLASS(WorldParticleCollider, kWorldParticleColliderClassID, Component)
public:
    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;

    // ---- The update ----
    void UpdateCollider(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);

    // ---- Fields ----
    // A particle slower than this after a bounce dies.
    float minKillVelocity;
    // The velocity is scaled by it before it is reflected.
    float bounceFactor;
    // Seconds of energy a hit takes.
    float collisionEnergyLoss;
    // The layers the rays meet.
    uint32_t collidesWith;
    bool sendCollisionMessage;

    DECLARE_OBJECT_SERIALIZE()
};

DECLARE_CLASS_ENTRY(WorldParticleCollider)
