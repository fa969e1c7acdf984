#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(AnimationManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

namespace
{
// Slots between the component a pass updates and the ones whose memory it asks for.
const size_t kPrefetchDistance = 4;
const size_t kStatePrefetchDistance = 2;
} // namespace

AnimationManager::AnimationManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

// The components' places are cleared, so no component points into a dead list.
AnimationManager::~AnimationManager()
{
    m_FrameAnimations.clear();
    m_FixedAnimations.clear();
}

void AnimationManager::Update()
{
    TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    AnimationList& list = time != nullptr && time->IsUsingFixedTimeStep() ? m_FixedAnimations : m_FrameAnimations;
    // A component that leaves during the pass (disabled, destroyed, culled,
    // moved to the other list) leaves a hole and is not reached again; one
    // that joins lands past the end and waits for the next pass.
    list.BeginPass();
    const size_t end = list.GetSlotCount();
    for (size_t slot = 0; slot < end; ++slot)
    {
        // The memory of the components a few slots on is asked for while
        // this one updates: the pass would otherwise wait on each in turn.
        // A component's states are asked for later than the component, whose
        // fields point at them.
        if (slot + kPrefetchDistance < end)
            if (const Animation* ahead = list.GetSlot(slot + kPrefetchDistance))
                ahead->PrefetchForUpdate();
        if (slot + kStatePrefetchDistance < end)
            if (const Animation* ahead = list.GetSlot(slot + kStatePrefetchDistance))
                ahead->PrefetchStatesForUpdate();
        if (Animation* animation = list.GetSlot(slot))
            animation->Update(now);
    }
    list.EndPass();
}

AnimationManager* GetAnimationManagerPtr()
{
    return static_cast<AnimationManager*>(GetManagerFromSlot(kAnimationManager));
}

void UpdateAnimationManager()
{
    if (AnimationManager* manager = GetAnimationManagerPtr())
        manager->Update();
}
