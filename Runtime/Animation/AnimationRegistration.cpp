#include "Runtime/Animation/AnimationRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motion.h"

const ClassEntryFunction kAnimationEntries[] = {&RegisterClass_Motion, &RegisterClass_AnimationClip,
                                                &RegisterClass_Animation};
const int kAnimationEntryCount = sizeof(kAnimationEntries) / sizeof(kAnimationEntries[0]);

const EngineModule kAnimationModule = {"Animation", kAnimationEntries, kAnimationEntryCount, nullptr, nullptr};
