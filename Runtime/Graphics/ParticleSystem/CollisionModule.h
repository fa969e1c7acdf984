#pragma once
// CollisionModule: particles bounce off, slide along or die on up to six
// planes given by transforms, or on the physics world reached through
// batched segment raycasts (Runtime/Dynamics/Raycast.h) from the step's job.
// World raycasts are rationed by the frame's raycast budget at medium and
// low quality; particles without a raycast in an update are answered from
// the module's cache of planes found earlier near the same place and
// direction. The module runs last in a step and may kill particles.
//
// Sections: the module (settings; the frame; one update); the stored form.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Geometry/CollisionVoxelCache.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Serialize/TransferNamedType.h"

class ParticleSystem;
class Transform;

class CollisionModule : public ParticleSystemModule
{
public:
    enum : int { kPlaneCount = 6 };
    enum Type : int { kPlanes = 0, kWorld = 1 };
    CollisionModule();
    // The plane cache is emptied only here.
    ~CollisionModule() override;

    // ---- Settings (declared after the plane cache) ----
    int type;
    float dampen;
    float bounce;
    float energyLossOnCollision;
    float minKillSpeed;
    float particleRadius;
    uint32_t collidesWith;
    int quality;
    float voxelSize;
    PPtr<Transform> planes[kPlaneCount];

    // Dampen and energy loss into [0, 1], bounce into [0, 2], radius at least 0.01.
    void CheckConsistency();

    // ---- The frame ----
    // Main thread, before the step jobs: one plane for each plane transform
    // that resolves, in slot order, in the simulation's space.
    void Prepare(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime) const;
    static void FreeCollisionPlanes(ParticleSystemRuntime& runtime) { runtime.collisionPlaneCount = 0; }

    // ---- One update ----
    // The last module of a step of dt, for particles [first, count) of
    // buffer: finds the collisions and responds; a particle that dies goes
    // through the system's KillParticle.
    void Update(ParticleSystem& system, ParticleBuffer& buffer, uint32_t first, float dt);

    const CollisionVoxelCache& GetPlaneCache() const { return m_PlaneCache; }

    // ---- The stored form ----
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // One particle's collision in one update; d at the largest float is none.
    struct Record
    {
        Vector3f normal;
        float d;
        // Quality 0: the raycast found the hit on the step's own path, so
        // the response skips its approach tests.
        bool skipApproachTests;
    };
    // What one update reads, gathered once.
    struct Context;

    void FindPlaneCollisions(const Context& context, const ParticleBuffer& buffer, uint32_t first);
    // The number of raycasts made.
    uint32_t FindWorldCollisions(const Context& context, const ParticleBuffer& buffer, uint32_t first,
                                 uint32_t start, IRaycast& caster);
    void QueryPlaneCache(const Context& context, const ParticleBuffer& buffer, uint32_t i);
    void Respond(const Context& context, ParticleSystem& system, ParticleBuffer& buffer, uint32_t first);
    void ReflectParticle(const Context& context, ParticleSystem& system, ParticleBuffer& buffer, uint32_t i,
                         const Vector3f& c, const Vector3f& n, const Vector3f& V) const;

    // "BitField": one UInt32 of layer bits.
    struct StoredBitField
    {
        uint32_t& bits;
        static const char* GetTypeString() { return "BitField"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer("m_Bits", bits);
        }
    };

    CollisionVoxelCache m_PlaneCache;
    // One update's working arrays, kept so a steady update allocates nothing.
    dynamic_array<Record> m_Records;
    dynamic_array<RaycastSegment> m_Segments;
    dynamic_array<RaycastSegmentHit> m_Hits;
};

// ---- The stored form ---------------------------------------------------------------------------------
template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kPlaneNames[kPlaneCount] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferEnabled(transfer);
    TransferAsInt(transfer, "type", type);
    for (int i = 0; i < kPlaneCount; ++i)
        transfer.Transfer(kPlaneNames[i], planes[i]);
    transfer.Transfer("dampen", dampen);
    transfer.Transfer("bounce", bounce);
    transfer.Transfer("energyLossOnCollision", energyLossOnCollision);
    transfer.Transfer("minKillSpeed", minKillSpeed);
    transfer.Transfer("particleRadius", particleRadius);
    transfer.Align();
    StoredBitField bits{collidesWith};
    transfer.Transfer("collidesWith", bits);
    TransferAsInt(transfer, "quality", quality);
    transfer.Align();
    transfer.Transfer("voxelSize", voxelSize);
}
