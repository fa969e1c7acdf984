// Sections: settings; the planes of the frame; one update (finding
// collisions with planes, with the world and in the cache; the response).
#include "Runtime/Graphics/ParticleSystem/CollisionModule.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
// Stands in a record's d for no collision. It is compared exactly, so the finders must write this
// very value for a particle that meets nothing.
const float kNoCollision = FLT_MAX;
// Keeps a world collision point off the surface it was found on.
const float kSurfaceOffset = 0.00001f;

// Packs a plane as the bytes of four floats, normal first and d last; FromVoxelRecord must read
// them in the same order.
CollisionVoxelRecord ToVoxelRecord(const Vector3f& normal, float d)
{
    const float values[4] = {normal.x, normal.y, normal.z, d};
    CollisionVoxelRecord record;
    std::memcpy(record.words, values, sizeof(values));
    return record;
}

void FromVoxelRecord(const CollisionVoxelRecord& record, Vector3f& normal, float& d)
{
    float values[4];
    std::memcpy(values, record.words, sizeof(values));
    normal = Vector3f(values[0], values[1], values[2]);
    d = values[3];
}

} // namespace

// ---- Settings -------------------------------------------------------------------------------------------
CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(kPlanes), dampen(0.0f), bounce(1.0f), energyLossOnCollision(0.0f),
      minKillSpeed(0.0f), particleRadius(0.01f), collidesWith(0xFFFFFFFFu), quality(0), voxelSize(0.5f),
      m_Records(kMemParticles), m_Segments(kMemParticles), m_Hits(kMemParticles)
{
}

CollisionModule::~CollisionModule() { m_PlaneCache.Clear(); }

void CollisionModule::CheckConsistency()
{
    dampen = ClampParameter(dampen, 0.0f, 1.0f);
    // Update turns bounce into 1 - bounce, a loss from 1 down to -1: at 0 the motion along the
    // normal is removed and the particle slides, at 1 it is mirrored whole, at 2 it is doubled.
    bounce = ClampParameter(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampParameter(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeastParameter(particleRadius, 0.01f);
}

// ---- The planes of the frame ------------------------------------------------------------------------------
void CollisionModule::Prepare(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime) const
{
    uint32_t count = 0;
    for (const PPtr<Transform>& reference : planes)
    {
        // Empty slots and references that do not resolve are skipped, so the planes are packed
        // from index 0 and an index in collisionPlanes need not be the slot number.
        Transform* transform = reference.GetInstanceID() != 0 ? reference.Resolve() : nullptr;
        if (transform == nullptr)
            continue;
        Vector3f normal = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        Vector3f point = transform->GetPosition();
        if (settings.moveWithTransform)
        {
            normal = runtime.worldToLocal.MultiplyVector3(normal);
            point = runtime.worldToLocal.MultiplyPoint3(point);
        }
        float inverseLength = 0.0f;
        const float d = -Dot(normal, point);
        CollisionPlane& plane = runtime.collisionPlanes[count++];
        // worldToLocal can change the normal's length, so normal and d are scaled together: (0, 2,
        // 0) through the point (0, 3, 0) has d = -6 and becomes (0, 1, 0) with d = -3.
        // NormalizeRobust sets inverseLength, so it must come before the next line.
        plane.normal = NormalizeRobust(normal, inverseLength);
        plane.d = d * inverseLength;
    }
    runtime.collisionPlaneCount = count;
}

// ---- One update -------------------------------------------------------------------------------------------------
struct CollisionModule::Context
{
    const ParticleSystemMainSettings& settings;
    ParticleSystemRuntime& runtime;
    float dt;
    float bounceLoss;       // b' = 1 - bounce
    float killSpeedSquared; // k
    float keep;             // g = 1 - dampen
    bool cached;
    uint32_t budget;
};

void CollisionModule::Update(ParticleSystem& system, ParticleBuffer& buffer, uint32_t first, float dt)
{
    const uint32_t count = buffer.Count();
    if (first >= count)
        return;
    ParticleSystemRuntime& runtime = system.GetRuntime();
    const Context context = {system.GetMainSettings(),
                             runtime,
                             dt,
                             1.0f - bounce,
                             minKillSpeed * minKillSpeed,
                             1.0f - dampen,
                             quality >= 1,
                             uint32_t(std::max(runtime.raycastBudget, 0))};
    // Resumes where the last update's window ended. An index outside the buffer starts over at
    // first, and one below first is raised to it, since earlier particles are not part of this
    // update.
    const uint32_t start = runtime.raycastStartIndex >= 0 && uint32_t(runtime.raycastStartIndex) < count
                               ? std::max(uint32_t(runtime.raycastStartIndex), first)
                               : first;
    // Room for as many particles as the buffer has room for: a system
    // growing towards its steady count allocates only when its buffer does.
    const size_t room = std::max<size_t>(count, buffer.position.capacity());
    if (m_Records.capacity() < room)
    {
        m_Records.reserve(room);
        m_Segments.reserve(room);
        m_Hits.reserve(room);
    }
    // The new entries mean nothing until a finder has written them from first on. Respond may run
    // only after that, which is why respond stays false without a raycast interface.
    m_Records.resize_uninitialized(count);
    bool respond = false;
    uint32_t raycasts = 0;
    if (type == kWorld)
    {
        // Without a raycast interface (physics not running) nothing collides with the world.
        if (IRaycast* caster = GetRaycastInterface())
        {
            raycasts = FindWorldCollisions(context, buffer, first, start, *caster);
            respond = true;
        }
    }
    else
    {
        FindPlaneCollisions(context, buffer, first);
        for (uint32_t i = first; i < count && !respond; ++i)
            respond = m_Records[i].d != kNoCollision;
    }
    // The window moves on by the budget; one past the count wraps to the first particle.
    runtime.raycastStartIndex = int(std::min<uint64_t>(uint64_t(start) + context.budget, INT_MAX));
    // Without the cache the raycasts can outnumber the budget: 25 made against 10 must leave 0,
    // where a plain unsigned subtraction would wrap to a huge number.
    runtime.raycastBudget = int(context.budget > raycasts ? context.budget - raycasts : 0);
    if (respond)
        Respond(context, system, buffer, first);
}

// ---- Finding collisions ----
void CollisionModule::FindPlaneCollisions(const Context& context, const ParticleBuffer& buffer, uint32_t first)
{
    const ParticleSystemRuntime& runtime = context.runtime;
    for (uint32_t i = first; i < buffer.Count(); ++i)
    {
        Record& record = m_Records[i];
        record.d = kNoCollision;
        record.skipApproachTests = false;
        for (uint32_t k = 0; k < runtime.collisionPlaneCount; ++k)
        {
            const CollisionPlane& plane = runtime.collisionPlanes[k];
            // The distance is negative behind the plane, so a particle that has gone right through
            // counts too. The first plane that matches wins, so a particle in a corner answers to
            // one plane per update.
            if (Dot(plane.normal, buffer.position[i]) + plane.d <= particleRadius)
            {
                record.normal = plane.normal;
                record.d = plane.d;
                break;
            }
        }
    }
}

uint32_t CollisionModule::FindWorldCollisions(const Context& context, const ParticleBuffer& buffer, uint32_t first,
                                              uint32_t start, IRaycast& caster)
{
    const uint32_t count = buffer.Count();
    const ParticleSystemRuntime& runtime = context.runtime;
    const bool local = context.settings.moveWithTransform;
    const uint32_t windowStart = context.cached ? start : first;
    // With start 40, a budget of 25 and 50 particles the window is [40, 50). The sum is taken in
    // 64 bits so that it cannot wrap.
    const uint32_t windowEnd =
        context.cached ? uint32_t(std::min<uint64_t>(count, uint64_t(start) + context.budget)) : count;
    // With the cache a ray reaches a fixed way along the path, so that the
    // plane it finds serves particles passing the same cell later.
    const float reach = std::max(voxelSize, 4.0f * voxelSize);
    m_Segments.resize_uninitialized(0);
    for (uint32_t i = windowStart; i < windowEnd; ++i)
    {
        Record& record = m_Records[i];
        record.d = kNoCollision;
        // Without the cache the ray covers just this step's path, so a hit lies on it. A cached
        // ray can reach further, to a surface the particle has not met yet, so Respond has to
        // test.
        record.skipApproachTests = !context.cached;
        const Vector3f V = buffer.velocity[i] + buffer.animatedVelocity[i];
        // The position has already been moved in this step; going back by V * dt gives the start
        // of the path.
        const Vector3f p0 = buffer.position[i] - V * context.dt;
        Vector3f end = buffer.position[i];
        if (context.cached)
        {
            const Vector3f path = buffer.position[i] - p0;
            const float length = Magnitude(path);
            // A path of length 0.1 with a reach of 2 is stretched 20 times. A particle that did
            // not move has no direction, and its segment shrinks to a point instead of dividing by
            // 0.
            end = length > 0.0f ? p0 + path * (reach / length) : p0;
        }
        RaycastSegment segment = {i, p0, end};
        if (local)
        {
            segment.start = runtime.localToWorld.MultiplyPoint3(segment.start);
            segment.end = runtime.localToWorld.MultiplyPoint3(segment.end);
        }
        // A particle somewhere no number reaches meets nothing.
        if (IsFinite(segment.start) && IsFinite(segment.end))
            m_Segments.push_back(segment);
    }
    const uint32_t raycasts = windowEnd - windowStart;
    if (!m_Segments.empty())
    {
        m_Hits.resize_uninitialized(m_Segments.size());
        const uint32_t found = std::min<uint32_t>(
            caster.BatchedRaycast(m_Segments, m_Hits, collidesWith, context.cached), uint32_t(m_Hits.size()));
        for (uint32_t h = 0; h < found; ++h)
        {
            const RaycastSegmentHit& hit = m_Hits[h];
            if (hit.segmentIndex >= m_Segments.size())
                continue;
            // Particles with segments that are not finite were left out, so a hit leads back to
            // its particle through segment.index, not through its place in the list.
            const RaycastSegment& segment = m_Segments[hit.segmentIndex];
            Vector3f point = hit.point;
            Vector3f normal = hit.normal;
            if (local)
            {
                point = runtime.worldToLocal.MultiplyPoint3(point);
                normal = runtime.worldToLocal.MultiplyVector3(normal);
            }
            Record& record = m_Records[segment.index];
            record.normal = normal;
            record.d = -Dot(point, normal);
            // The key is the start and direction of the segment as it was cast, in world space;
            // QueryPlaneCache builds its key in the same space. The plane itself is stored in the
            // particles' space.
            if (context.cached)
                m_PlaneCache.Insert(segment.start, segment.end - segment.start, ToVoxelRecord(normal, record.d),
                                    voxelSize);
        }
    }
    if (context.cached)
    {
        // The particles on both sides of the window are answered from the cache, after the inserts
        // above, so that planes found in this update can already serve them.
        for (uint32_t i = first; i < windowStart; ++i)
            QueryPlaneCache(context, buffer, i);
        for (uint32_t i = windowEnd; i < count; ++i)
            QueryPlaneCache(context, buffer, i);
    }
    return raycasts;
}

void CollisionModule::QueryPlaneCache(const Context& context, const ParticleBuffer& buffer, uint32_t i)
{
    Record& record = m_Records[i];
    record.d = kNoCollision;
    record.skipApproachTests = false;
    const Vector3f V = buffer.velocity[i] + buffer.animatedVelocity[i];
    Vector3f p0 = buffer.position[i] - V * context.dt;
    Vector3f position = buffer.position[i];
    if (context.settings.moveWithTransform)
    {
        p0 = context.runtime.localToWorld.MultiplyPoint3(p0);
        position = context.runtime.localToWorld.MultiplyPoint3(position);
    }
    CollisionVoxelRecord found;
    // On a miss d stays kNoCollision. A plane that is found may come from another particle's path,
    // so the approach tests stay on.
    if (m_PlaneCache.Find(p0, position - p0, found, voxelSize))
        FromVoxelRecord(found, record.normal, record.d);
}

// ---- The response ----
void CollisionModule::Respond(const Context& context, ParticleSystem& system, ParticleBuffer& buffer, uint32_t first)
{
    // i moves on only past a particle that survives or has no collision, because a kill puts
    // another particle into the same slot.
    for (uint32_t i = first; i < buffer.Count();)
    {
        const Record record = m_Records[i];
        if (record.d == kNoCollision)
        {
            ++i;
            continue;
        }
        const Vector3f& n = record.normal;
        const Vector3f V = buffer.velocity[i] + buffer.animatedVelocity[i];
        Vector3f c;
        if (type == kWorld)
        {
            const Vector3f D = V * context.dt;
            const Vector3f p0 = buffer.position[i] - D;
            const float q = Dot(n, D);
            // Moving along the surface (q = 0) never meets it, with or
            // without the approach tests: the division below would not be
            // a number.
            if ((!record.skipApproachTests && q >= 0.0f) || q == 0.0f)
            {
                ++i;
                continue;
            }
            // Solves Dot(n, p0 + D * t) + d = 0 for t, the share of the step. For the plane y = 0,
            // a start at y = 1 and D.y = -4, t is 0.25. The negated range test below also refuses
            // a t that is not a number.
            const float t = -(Dot(n, p0) + record.d) / q;
            if (!record.skipApproachTests && !(t >= 0.0f && t <= 1.0f))
            {
                ++i;
                continue;
            }
            c = p0 + D * t + n * kSurfaceOffset;
        }
        else
        {
            const float distance = Dot(n, buffer.position[i]) + record.d;
            const float q = Dot(n, V);
            if (distance > particleRadius || q == 0.0f)
            {
                ++i;
                continue;
            }
            // Goes along V to where the particle's edge touches the plane. At distance -0.5 with
            // radius 0.1 and q = -2 the factor is -0.3, a move back in time that puts c at
            // distance 0.1.
            c = buffer.position[i] + V * (-(distance - particleRadius) / q);
        }
        ReflectParticle(context, system, buffer, i, c, n, V);
        const float speedSquared = SqrMagnitude(buffer.velocity[i] + buffer.animatedVelocity[i]);
        // Both speeds are squared, which saves a root. With a minKillSpeed of 0 no particle dies
        // for being slow, since the comparison is strict.
        if (buffer.lifetime[i] < 0.0f || speedSquared < context.killSpeedSquared)
        {
            // The last particle and its record move into slot i, which is examined again.
            const uint32_t last = buffer.Count() - 1;
            m_Records[i] = m_Records[last];
            system.KillParticle(buffer, i);
            continue;
        }
        ++i;
    }
}

void CollisionModule::ReflectParticle(const Context& context, ParticleSystem& system, ParticleBuffer& buffer,
                                      uint32_t i, const Vector3f& c, const Vector3f& n, const Vector3f& V) const
{
    // w is the way from the contact point to the particle. It is mirrored and damped just like the
    // velocity below, so the particle ends on its bounced path and not at the contact point.
    Vector3f w = buffer.position[i] - c;
    w = (w - n * (2.0f * Dot(n, w))) * context.keep;
    w = w - n * (context.bounceLoss * Dot(n, w));
    buffer.position[i] = c + w;
    Vector3f U = (V - n * (2.0f * Dot(n, V))) * context.keep;
    // With n = (0, 1, 0), bounce 0.5 and dampen 0, V = (3, -4, 0) is mirrored to (3, 4, 0) and
    // then loses half of its normal part, which leaves (3, 2, 0).
    U = U - n * (context.bounceLoss * Dot(n, U));
    buffer.velocity[i] = U - buffer.animatedVelocity[i];
    // The collision sub-emitters see the particle after the bounce.
    system.FireSubEmitters(kSubEmitterCollision, buffer, i);
    // The loss is a share of the start lifetime, not of what remains: 0.2 with a start lifetime of
    // 5 costs 1 per collision. Respond kills the particle once the rest is below 0.
    buffer.lifetime[i] -= energyLossOnCollision * buffer.startLifetime[i];
}
