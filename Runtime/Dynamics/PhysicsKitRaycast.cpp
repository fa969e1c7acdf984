/*
 * Answers a batch of segments with the closest hit of each one that hits, and keeps the
 * process-wide raycast interface. Work narrows in stages: a box round the whole batch picks
 * candidate shapes, box tests drop segments and shapes that cannot meet, and the remaining pairs
 * go to the kit's exact raycast. The caller sizes the hits array beforehand; its length is the
 * limit, and the returned count says how many records were filled.
 */
#include "Runtime/Dynamics/PhysicsKitRaycast.h"

#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Dynamics/PhysicsManager.h"

namespace
{
const float kBoundsMargin = 1e-5f;
const float kShortestSegment = 1e-6f;

struct CandidateBox
{
    Vector3f centre;
    Vector3f extent;
};
} // namespace

std::uint32_t PhysicsKitRaycast::BatchedRaycast(const dynamic_array<RaycastSegment>& segments,
                                                dynamic_array<RaycastSegmentHit>& hits, std::uint32_t layerMask,
                                                bool staticOnly)
{
    KitScene* scene = GetDynamicsScene();
    if (scene == nullptr || segments.size() == 0 || hits.size() == 0)
        return 0;

    // ---- The batch's bounds ----
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first segment's ends replace both corners whatever their values.
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    for (const RaycastSegment& segment : segments)
    {
        low = Min(low, Min(segment.start, segment.end));
        high = Max(high, Max(segment.start, segment.end));
    }
    const Vector3f margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    low = low - margin;
    high = high + margin;

    // ---- Candidates: one broad query, under the lock since the kit's
    // queries are not known to be safe side by side ----
    KitShape* shapes[kMaxCandidates];
    CandidateBox boxes[kMaxCandidates];
    m_QueryLock.Lock();
    const int candidates = scene->OverlapAABBShapes(low, high, staticOnly, kMaxCandidates, shapes, layerMask);
    m_QueryLock.Unlock();
    if (candidates == 0)
        return 0;
    for (int i = 0; i < candidates; ++i)
    {
        Vector3f shapeLow, shapeHigh;
        shapes[i]->GetWorldBounds(shapeLow, shapeHigh);
        boxes[i].centre = (shapeLow + shapeHigh) * 0.5f;
        boxes[i].extent = (shapeHigh - shapeLow) * 0.5f + margin;
    }

    // ---- Segment by segment ----
    std::uint32_t count = 0;
    const std::size_t room = hits.size();
    // Stops as soon as the output is full; later segments are then not tested.
    for (std::size_t j = 0; j < segments.size() && count < room; ++j)
    {
        const RaycastSegment& segment = segments[j];
        const Vector3f delta = segment.end - segment.start;
        const Vector3f segmentCentre = segment.start + delta * 0.5f;
        const Vector3f segmentExtent = Abs(delta) * 0.5f;
        bool near = false;
        // This cheap pass comes before the square root in Magnitude, so a segment away from the
        // candidates costs only comparisons.
        for (int i = 0; i < candidates && !near; ++i)
            near = BoxesOverlap(segmentCentre, segmentExtent, boxes[i].centre, boxes[i].extent);
        if (!near)
            continue;
        const float length = Magnitude(delta);
        // Negated so that a NaN length is skipped too; the division below needs a length well
        // above zero.
        if (!(length > kShortestSegment))
            continue;
        const Vector3f direction = delta / length;
        const Vector3f rayCentre = segment.start + direction * (length * 0.5f);
        const Vector3f rayExtent = Abs(direction * (length * 0.5f)) + margin;
        Vector3f point = Vector3f::zero, normal = Vector3f::zero;
        float best = inf;
        for (int i = 0; i < candidates; ++i)
        {
            if (!BoxesOverlap(rayCentre, rayExtent, boxes[i].centre, boxes[i].extent))
                continue;
            KitRaycastHit hit;
            m_QueryLock.Lock();
            const bool found = shapes[i]->Raycast(segment.start, direction, length, hit);
            m_QueryLock.Unlock();
            if (!found)
                continue;
            // Squared distances order hits as true ones do: 3 and 4 compare as 9 and 16. On a tie
            // the earlier candidate stays.
            const float distance = SqrMagnitude(hit.point - segment.start);
            if (distance < best)
            {
                best = distance;
                point = hit.point;
                normal = hit.normal;
            }
        }
        if (best < inf)
        {
            // Records are packed, so a record's place is not its segment's: if segments 0 and 2
            // hit, records 0 and 1 carry the indices 0 and 2.
            RaycastSegmentHit& record = hits[count++];
            record.segmentIndex = static_cast<std::uint32_t>(j);
            record.point = point;
            record.normal = normal;
        }
    }
    return count;
}

// ---- The global interface ----
namespace
{
IRaycast* gRaycast = nullptr;
// Kept apart from gRaycast because SetRaycastInterface may install an object owned by someone
// else; clean-up deletes just this one.
PhysicsKitRaycast* gOwnedRaycast = nullptr;
} // namespace

IRaycast* GetRaycastInterface() { return gRaycast; }
void SetRaycastInterface(IRaycast* raycast) { gRaycast = raycast; }

void InitializeRaycastInterface()
{
    // Makes a repeated initialisation free the earlier object instead of leaking it.
    CleanupRaycastInterface();
    gOwnedRaycast = OVANA_NEW(PhysicsKitRaycast, kMemPhysics);
    SetRaycastInterface(gOwnedRaycast);
}

void CleanupRaycastInterface()
{
    if (gOwnedRaycast != nullptr)
        OVANA_DELETE(gOwnedRaycast, kMemPhysics);
    gOwnedRaycast = nullptr;
    SetRaycastInterface(nullptr);
}
