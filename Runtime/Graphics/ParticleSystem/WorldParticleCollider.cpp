// Sections: transfer; life cycle; the update.
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_BounceFactor", bounceFactor);
    transfer.Transfer("m_CollisionEnergyLoss", collisionEnergyLoss);
    StoredBitField layers{collidesWith};
    transfer.Transfer("m_CollidesWith", layers);
    // The flag is smaller than the fields around it, so the Align after it belongs to the stored
    // layout and must stay between it and the next field.
    transfer.Transfer("m_SendCollisionMessage", sendCollisionMessage);
    transfer.Align();
    transfer.Transfer("m_MinKillVelocity", minKillVelocity);
}

IMPLEMENT_OBJECT_CLASS(WorldParticleCollider, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

// ---- Life cycle -----------------------------------------------------------------------------------------
WorldParticleCollider::WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    // The fields have no initialisers of their own, so a new object gets its values from here.
    Reset();
}

void WorldParticleCollider::Reset()
{
    Super::Reset();
    // With 0 the speed test after a bounce cannot succeed, since no squared length is below 0;
    // particles then die from lost energy alone.
    minKillVelocity = 0.0f;
    bounceFactor = 0.5f;
    collisionEnergyLoss = 0.0f;
    // All 32 bits set: no layer is masked out.
    collidesWith = 0xFFFFFFFFu;
    sendCollisionMessage = false;
}

// ---- The update ------------------------------------------------------------------------------------------
namespace
{
// A displacement shorter than this is a particle at rest: never tested.
const float kMinDisplacement = 0.00001f;
// A bounced particle sits this many sizes off the surface.
const float kSurfaceOffset = 0.51f;

// The particle space of a local-space emitter seen from the world: rotation
// and translation, no scale.
struct ParticleSpace
{
    // When true, the conversions return their argument and toWorld is never read.
    bool world;
    Matrix4x4f toWorld;

    Vector3f PointToWorld(const Vector3f& p) const { return world ? p : toWorld.MultiplyPoint3(p); }
    Vector3f VectorToWorld(const Vector3f& v) const { return world ? v : toWorld.MultiplyVector3(v); }
    // The transposed rotation carries the results back.
    Vector3f VectorFromWorld(const Vector3f& v) const
    {
        if (world)
            return v;
        // Each component is the dot product of one matrix column with v. This undoes the rotation
        // only because the matrix has no scale; with scale the transpose would not be the inverse.
        return Vector3f(toWorld.Get(0, 0) * v.x + toWorld.Get(1, 0) * v.y + toWorld.Get(2, 0) * v.z,
                        toWorld.Get(0, 1) * v.x + toWorld.Get(1, 1) * v.y + toWorld.Get(2, 1) * v.z,
                        toWorld.Get(0, 2) * v.x + toWorld.Get(1, 2) * v.y + toWorld.Get(2, 2) * v.z);
    }
    Vector3f PointFromWorld(const Vector3f& p) const
    {
        // The translation is taken off first and the rotation undone after, the reverse of the way
        // out.
        return world ? p : VectorFromWorld(p - toWorld.GetPosition());
    }
};

void WidenBounds(ParticleEmitterState& state, const Vector3f& p)
{
    // The box only ever grows here. If one argument is not a number, fmin and fmax return the
    // other, so a bad coordinate leaves the box as it was.
    state.boundsMin = Vector3f(std::fmin(state.boundsMin.x, p.x), std::fmin(state.boundsMin.y, p.y),
                               std::fmin(state.boundsMin.z, p.z));
    state.boundsMax = Vector3f(std::fmax(state.boundsMax.x, p.x), std::fmax(state.boundsMax.y, p.y),
                               std::fmax(state.boundsMax.z, p.z));
}

void SendParticleCollision(GameObject& to, GameObject& other)
{
    MessageData data(&other, kGameObjectClassID);
    to.SendMessageAny(kOnParticleCollision, data);
}
} // namespace

void WorldParticleCollider::UpdateCollider(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    PhysicsManager* physics = GetPhysicsManagerPtr();
    GameObject* self = GetGameObjectPtr();
    // Without a physics scene or a game object the particles and the bounds stay untouched.
    if (physics == nullptr || self == nullptr)
        return;
    ParticleSpace space{state.useWorldSpace, Matrix4x4f()};
    if (!space.world)
        if (Transform* transform = FindComponent<Transform>(*self))
            space.toWorld = transform->GetLocalToWorldMatrixNoScale();

    // n counts the live particles, and the loop header has no increment because a removal must
    // stay on the same index.
    size_t n = particles.size();
    for (size_t i = 0; i < n;)
    {
        Particle& p = particles[i];
        const Vector3f displacement = space.VectorToWorld(p.velocity * deltaTime);
        const float length = Magnitude(displacement);
        // Not-a-number and endless paths are no ray the kit can follow.
        if (!(length >= kMinDisplacement) || !std::isfinite(length))
        {
            ++i;
            continue;
        }
        // The particle has already moved, so the ray starts where the step began: at 10 with
        // velocity 5 and a step of 0.1, the displacement is 0.5 and the origin 9.5.
        const Vector3f origin = space.PointToWorld(p.position) - displacement;
        // Half the size is added so that the particle's edge, not its centre, meets the surface:
        // size 0.2 makes the 0.5 path a ray of 0.6.
        const float rayLength = length + 0.5f * p.size;
        RaycastHit hit;
        if (!IsFinite(origin) || !std::isfinite(rayLength) ||
            !physics->Raycast(Ray(origin, displacement / length), rayLength, hit, collidesWith))
        {
            ++i;
            continue;
        }
        const Vector3f& normal = hit.normal;
        const Vector3f v = space.VectorToWorld(p.velocity) * bounceFactor;
        // Mirrors the damped velocity about the surface: (1, -2, 0) halved is (0.5, -1, 0), and
        // with normal (0, 1, 0) the dot product is -1, so the result is (0.5, 1, 0).
        p.velocity = space.VectorFromWorld(v - normal * (2.0f * Dot(normal, v)));
        p.position = space.PointFromWorld(hit.point + normal * (kSurfaceOffset * p.size));

        GameObject* other = hit.collider != nullptr ? hit.collider->GetGameObjectPtr() : nullptr;
        // Sent before the death test below, so a hit that kills the particle is still reported.
        if (sendCollisionMessage && other != nullptr)
        {
            SendParticleCollision(*self, *other);
            SendParticleCollision(*other, *self);
        }

        p.energy -= collisionEnergyLoss;
        // Squares are compared to spare a root. The velocity may be in local space here, but a
        // rotation without scale keeps its length.
        if (p.energy <= 0.0f || SqrMagnitude(p.velocity) < minKillVelocity * minKillVelocity)
        {
            // The last particle takes the slot and is tested in its place.
            p = particles[n - 1];
            // If the removed particle was itself the last, it was copied onto itself and the loop
            // ends here.
            --n;
            continue;
        }
        // The bounce may have put the particle outside the box; particles that died do not widen
        // it.
        WidenBounds(state, p.position);
        ++i;
    }
    // n never exceeds the old size, so this only cuts off the removed tail and exposes no unset
    // elements.
    particles.resize_uninitialized(n);
}
