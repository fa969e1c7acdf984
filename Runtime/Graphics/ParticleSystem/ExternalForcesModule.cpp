/*
 * Collects the scene's force zones into plain records once, then adds their push to the particle
 * velocities. Prepare walks the zone list twice through ForEachForceZone, first to count and then
 * to fill, and hands the records to the ParticleSystemRuntime. Update only reads them, so Prepare
 * has to come first, and FreeFrameData releases them afterwards.
 */
#include "Runtime/Graphics/ParticleSystem/ExternalForcesModule.h"

#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurveLoops.h"
#include "Runtime/Graphics/ParticleSystem/ParticleForceZone.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/WindZoneList.h"

// Sections: the zones; the frame's records; the push.

// ---- The zones -----------------------------------------------------------------------------------
const ParticleForceZone* AsParticleForceZone(const Object* owner)
{
    // The list's owners are engine objects of any class; only those that
    // also carry the zone interface push particles.
    return dynamic_cast<const ParticleForceZone*>(owner);
}

namespace
{
// Nearer to a zone's centre than this, a particle has no usable direction; Update then pushes it
// by nothing instead of dividing by almost zero.
const float kCentreDistance = 0.00001f;

// Calls f(fields) for every zone of the list that has a transform, in list order.
template <class F>
void ForEachForceZone(F&& f)
{
    // The list object is its own end marker, so the walk stops on coming back to it. Zones without
    // a transform are dropped here, which lets the callbacks use the transform unchecked.
    WindZoneList& list = GetWindZoneList();
    UpdateWindZones();
    for (WindZoneList* node = list.GetNext(); node != &list; node = node->GetNext())
        if (const ParticleForceZone* zone = AsParticleForceZone(node->GetData()))
        {
            const ParticleForceZone::Fields fields = zone->GetForceZoneFields();
            if (fields.transform != nullptr)
                f(fields);
        }
}
} // namespace

float ExternalForcesModule::PulsedStrength(float main, float pulseMagnitude, float pulseFrequency, float T)
{
    // At T = 0 the three cosines are 1, so main 2 with pulseMagnitude 0.5 gives 2 x (1 + 0.5 x
    // 0.999) = 2.999. A pulseMagnitude of 0 leaves main unchanged.
    const float x = T * 3.1415927f * pulseFrequency;
    return main * (1.0f + pulseMagnitude * 0.333f * (std::cos(x) + std::cos(0.375f * x) + std::cos(0.05f * x)));
}

// ---- The frame's records --------------------------------------------------------------------------
void ExternalForcesModule::Prepare(const ParticleSystemMainSettings&, ParticleSystemRuntime& runtime) const
{
    // Releases records left from an earlier call, and leaves the count at 0 for the early return
    // below, which makes Update do nothing.
    FreeFrameData(runtime);
    uint32_t count = 0;
    ForEachForceZone([&count](const ParticleForceZone::Fields&) { ++count; });
    if (count == 0)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float T = time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
    // Raw memory: no constructor runs, so the second pass must write the fields Update reads. It
    // must also meet no more zones than the first pass counted, because filled is not checked
    // against count.
    ForceZoneRecord* records =
        static_cast<ForceZoneRecord*>(OVANA_MALLOC(kMemParticlesTemp, sizeof(ForceZoneRecord) * count));
    uint32_t filled = 0;
    ForEachForceZone([&](const ParticleForceZone::Fields& zone) {
        ForceZoneRecord& record = records[filled++];
        record.position = zone.transform->GetPosition();
        record.direction = zone.transform->GetLocalToWorldMatrix().GetAxisZ();
        record.mode = zone.mode;
        record.radius = zone.radius;
        // The pulse is worked out once here, so Update needs no clock; the module's multiplier is
        // applied there, not in the record.
        record.strength = PulsedStrength(zone.main, zone.pulseMagnitude, zone.pulseFrequency, T);
    });
    runtime.externalForceZones = records;
    runtime.externalForceZoneCount = filled;
}

void ExternalForcesModule::FreeFrameData(ParticleSystemRuntime& runtime)
{
    // Clearing the pointer as well as the count makes a second call harmless.
    if (runtime.externalForceZones != nullptr)
        OVANA_FREE(kMemParticlesTemp, runtime.externalForceZones);
    runtime.externalForceZones = nullptr;
    runtime.externalForceZoneCount = 0;
}

// ---- The push -----------------------------------------------------------------------------------------
void ExternalForcesModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                                  ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt) const
{
    if (runtime.externalForceZoneCount == 0)
        return;
    // Local particles meet the zones brought into the emitter's space.
    Matrix4x4f M;
    if (settings.moveWithTransform)
        InvertMatrix4x4_General3D(runtime.localToWorld.GetPtr(), M.GetPtr());
    AABB system;
    // These bounds are compared with p below, so they must be in the particles' own space, as p is
    // after M.
    system.SetMinMax(runtime.boundsMin, runtime.boundsMax);
    const Vector3f* position = buffer.position.data();
    Vector3f* velocity = buffer.velocity.data();
    for (uint32_t k = 0; k < runtime.externalForceZoneCount; ++k)
    {
        const ForceZoneRecord& zone = runtime.externalForceZones[k];
        const Vector3f p = M.MultiplyPoint3(zone.position);
        const float s = zone.strength * multiplier;
        if (zone.mode == ParticleForceZone::kDirectional)
        {
            // The same change of velocity for the whole range, so it is computed once per zone.
            const Vector3f dv = M.MultiplyVector3(zone.direction) * (s * dt);
            for (uint32_t i = from; i < to; ++i)
                velocity[i] += dv;
        }
        else if (zone.mode == ParticleForceZone::kSpherical)
        {
            // Squared distances spare a square root; no particle within the bounds could be in
            // reach.
            if (SqrDistancePointAABB(p, system) > zone.radius * zone.radius)
                continue;
            for (uint32_t i = from; i < to; ++i)
            {
                // Points from the particle to the centre, so a positive strength attracts and a
                // negative one repels.
                const Vector3f e = p - position[i];
                const float r = Magnitude(e);
                const Vector3f u = r > kCentreDistance ? e / r : Vector3f(0.0f, 0.0f, 0.0f);
                // With radius 10, a particle 5 away has f = 0.5 and gets 1 - 0.25 = 0.75 of the
                // push. The clamp holds f at 1 beyond the radius; without it the factor would turn
                // negative and drive particles outwards.
                const float f = ClampToUnit(r / zone.radius);
                velocity[i] += u * (s * (1.0f - f * f) * dt);
            }
        }
    }
}
