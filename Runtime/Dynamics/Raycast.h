#pragma once
// Batched segment casts against the physics world, for callers on worker
// jobs (particle world collision). The interface is installed while physics
// runs; before start-up and after clean-up GetRaycastInterface gives null
// and callers do no world collision.

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

struct RaycastSegment
{
    std::uint32_t index; // the caller's own number; never read by the query
    Vector3f start;
    Vector3f end;
};

struct RaycastSegmentHit
{
    std::uint32_t segmentIndex; // position of the segment in the batch
    Vector3f point;
    Vector3f normal;
};

class IRaycast
{
public:
    // Writes at most one record per segment (the hit nearest its start), in
    // segment order, from record 0; returns how many. hits is never resized:
    // the query stops at its size, and records past the count keep what
    // they held. Only shapes of a layer in layerMask are hit; staticOnly
    // leaves out the shapes of bodies.
    virtual std::uint32_t BatchedRaycast(const dynamic_array<RaycastSegment>& segments,
                                         dynamic_array<RaycastSegmentHit>& hits, std::uint32_t layerMask,
                                         bool staticOnly) = 0;

protected:
    // Not deleted through the interface: CleanupRaycastInterface destroys
    // what InitializeRaycastInterface made.
    ~IRaycast() = default;
};

IRaycast* GetRaycastInterface();
// Replaces the pointer only (no ownership, no clean-up of the old one).
void SetRaycastInterface(IRaycast* raycast);
// Makes and installs the kit's implementation (physics start-up, first).
void InitializeRaycastInterface();
// Destroys what InitializeRaycastInterface made; the pointer becomes null.
void CleanupRaycastInterface();
