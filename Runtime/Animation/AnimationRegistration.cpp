/*
 * Ties the animation classes to the engine as a module: an array of class registration functions
 * with its computed count, plus a pair of functions that switch the per-frame update on and off
 * through a player loop hook.
 */
#include "Runtime/Animation/AnimationRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
void InstallAnimation() { SetPlayerLoopHook(kHookAnimationUpdate, &UpdateAnimationManager); }
// Setting the hook to null detaches UpdateAnimationManager from the player loop.
void UninstallAnimation() { SetPlayerLoopHook(kHookAnimationUpdate, nullptr); }
} // namespace

const ClassEntryFunction kAnimationEntries[] = {&RegisterClass_Motion, &RegisterClass_AnimationClip,
                                                &RegisterClass_Animation, &RegisterClass_AnimationManager};
const int kAnimationEntryCount = sizeof(kAnimationEntries) / sizeof(kAnimationEntries[0]);

const EngineModule kAnimationModule = {"Animation", kAnimationEntries, kAnimationEntryCount, &InstallAnimation,
                                       &UninstallAnimation};
