// The Bullet kit object: its parameters and scenes, and the hook that sends
// every Bullet allocation to the allocator the engine hands over.
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"

#include <algorithm>

#include "Runtime/Dynamics/Kit/BulletKitObjects.h"

namespace
{
// Bullet's allocation hooks are process-wide and stay set once set: memory
// taken through one allocator must go back to it.
KitAllocator* gKitAllocator = nullptr;

void* KitAlloc(size_t size) { return gKitAllocator->malloc(size); }
void KitFree(void* memory) { gKitAllocator->free(memory); }
// Bullet asks for 16-byte alignment, which every engine allocation has.
void* KitAlignedAlloc(size_t size, int) { return gKitAllocator->malloc(size); }
void KitAlignedFree(void* memory) { gKitAllocator->free(memory); }

class BulletPhysicsKit : public PhysicsKit
{
public:
    KitSDK* CreateSDK(KitAllocator& allocator, KitOutputStream&) override
    {
        if (gKitAllocator == nullptr)
        {
            gKitAllocator = &allocator;
            btAlignedAllocSetCustom(&KitAlloc, &KitFree);
            btAlignedAllocSetCustomAligned(&KitAlignedAlloc, &KitAlignedFree);
        }
        return new BulletSDK();
    }
    void ReleaseSDK(KitSDK* sdk) override { delete sdk; }
    // Bullet builds its mesh shapes from plain data: nothing to start.
    bool InitCooking(KitOutputStream&) override { return true; }
};
} // namespace

PhysicsKit& GetBulletPhysicsKit()
{
    static BulletPhysicsKit kit;
    return kit;
}

// The kit's own defaults for what the manager does not set.
BulletSDK::BulletSDK()
{
    std::fill(std::begin(m_Parameters), std::end(m_Parameters), 0.0f);
    m_Parameters[kKitSkinWidth] = 0.025f;
    m_Parameters[kKitDefaultSleepLinVelSquared] = 0.15f * 0.15f;
    m_Parameters[kKitDefaultSleepAngVelSquared] = 0.14f * 0.14f;
    m_Parameters[kKitBounceThreshold] = -2.0f;
    m_Parameters[kKitMaxAngularVelocity] = 7.0f;
    m_Parameters[kKitContinuousCDEpsilon] = 0.01f;
}

void BulletSDK::SetParameter(int parameter, float value)
{
    if (parameter >= 0 && parameter < kKitParameterCount)
        m_Parameters[parameter] = value;
}

float BulletSDK::GetParameter(int parameter) const
{
    return parameter >= 0 && parameter < kKitParameterCount ? m_Parameters[parameter] : 0.0f;
}

KitScene* BulletSDK::CreateScene(const KitSceneDesc& desc)
{
    m_Scenes.emplace_back(new BulletScene(*this, desc));
    return m_Scenes.back().get();
}

void BulletSDK::ReleaseScene(KitScene* scene)
{
    for (auto it = m_Scenes.begin(); it != m_Scenes.end(); ++it)
        if (it->get() == scene)
        {
            m_Scenes.erase(it);
            return;
        }
}
