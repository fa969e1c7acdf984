#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(AnimationManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

AnimationManager::AnimationManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

// The components' nodes are unlinked, so no component points into a dead list.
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
    // Each component goes back to the manager's list before its update: one
    // that leaves during the pass (disabled, destroyed, culled, moved to the
    // other list) is out of the local list too and is not reached again, and
    // one that joins during the pass waits for the next.
    AnimationList pending;
    pending.swap(list);
    while (!pending.empty())
    {
        ListNode<Animation>& node = *pending.begin();
        Animation* animation = node.GetData();
        // The next component's memory is asked for while this one updates; a
        // pass over many components would otherwise wait on each in turn.
        if (const Animation* following = node.GetNext()->GetData())
            following->PrefetchForUpdate();
        list.push_back(node);
        animation->Update(now);
    }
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
