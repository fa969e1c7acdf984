/*
 * Gathers the legacy animation's call families into one module record, with a pair of hooks that
 * register and remove the curve's transfer.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationBindings.h"

#include "Runtime/Mono/MonoBehaviourSerialization.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kAnimationStateInternalCalls, &kAnimationInternalCalls,      &kAnimationCurveInternalCalls,
    &kAnimationClipInternalCalls,  &kAnimationEventInternalCalls, &kAnimatorInternalCalls,
};

void InstallAnimationBindings() { AddScriptWrappedNativeTransfer(&kScriptAnimationCurveTransfer); }
// Must name the same record that the install added.
void UninstallAnimationBindings() { RemoveScriptWrappedNativeTransfer(&kScriptAnimationCurveTransfer); }
} // namespace

// The family count is taken from the array, so a new family needs only its entry there.
const EngineModule kAnimationBindingsModule = {"AnimationBindings", nullptr, 0, &InstallAnimationBindings,
                                               &UninstallAnimationBindings, kFamilies,
                                               sizeof(kFamilies) / sizeof(kFamilies[0])};
