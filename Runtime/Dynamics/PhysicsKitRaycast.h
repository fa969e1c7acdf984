#pragma once
// The batched raycast over the physics kit's main scene. One broad query
// per batch finds the candidate shapes; each segment is tested against
// their boxes first, so segments far from every shape cost no kit call.
// One light lock serialises the kit calls of concurrent batches.

#include <atomic>

#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Threads/Semaphore.h"

class KitScene;

// Takers past the first wait on the semaphore; a release signals it only
// when someone waits.
class SemaphoreLock
{
public:
    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_acquire) > 0)
            m_Semaphore.Wait();
    }
    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_release) > 1)
            m_Semaphore.Post();
    }

private:
    std::atomic<int> m_Count{0};
    Semaphore m_Semaphore;
};

// Inclusive: boxes that only touch overlap.
inline bool BoxesOverlap(const Vector3f& centre1, const Vector3f& extent1, const Vector3f& centre2,
                         const Vector3f& extent2)
{
    const Vector3f d = Abs(centre1 - centre2);
    const Vector3f reach = extent1 + extent2;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

class PhysicsKitRaycast final : public IRaycast
{
public:
    enum : int { kMaxCandidates = 256 };

    std::uint32_t BatchedRaycast(const dynamic_array<RaycastSegment>& segments,
                                 dynamic_array<RaycastSegmentHit>& hits, std::uint32_t layerMask,
                                 bool staticOnly) override;

private:
    SemaphoreLock m_QueryLock;
};
