#pragma once
// AnimationManager: the global manager that updates the legacy Animation
// components, once per frame and in every fixed step. It keeps two lists:
// the components updated per frame and those that animate physics; the player
// loop's animation hook runs one pass over the list the time manager's step
// calls for.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Animation/AnimationManagerList.h"

class Animation;

class AnimationManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AnimationManager, kAnimationManagerClassID, GlobalGameManager)
public:
    typedef AnimationManagerList AnimationList;

    AnimationManager(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationManager() override;

    DECLARE_OBJECT_SERIALIZE()

    // One pass: the fixed-step list inside a fixed step, else the frame list.
    void Update();

    AnimationList& GetFrameAnimations() { return m_FrameAnimations; }
    AnimationList& GetFixedAnimations() { return m_FixedAnimations; }

private:
    AnimationList m_FrameAnimations;
    AnimationList m_FixedAnimations;
};

DECLARE_CLASS_ENTRY(AnimationManager)

// The manager of slot 8, or null before the managers exist.
AnimationManager* GetAnimationManagerPtr();
// The player loop's animation hook.
void UpdateAnimationManager();

// ---- Transfer: only the global manager's own ----
template <class TransferFunction>
void AnimationManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
