#include "AnimationRuntimeFixture.h"

namespace animation_runtime
{
namespace
{
const bool gRuntime = (AddManagedRuntimeClassEntries(kAnimationEntries, kAnimationEntryCount), UseManagedRuntime(), true);
}

AnimationState* gFiring = nullptr;

void SetFiringTime(float time) { gFiring->SetTime(time); }
void SetFiringSpeed(float speed) { gFiring->SetSpeed(speed); }
float RecordFloat(MonoObject* event)
{
    const AnimationEvent* record = static_cast<const AnimationEvent*>(GetNativePointerField(event));
    return record != nullptr ? record->floatParameter : std::numeric_limits<float>::quiet_NaN();
}
bool RecordNamesTheFiringState(MonoObject* event)
{
    const AnimationEvent* record = static_cast<const AnimationEvent*>(GetNativePointerField(event));
    return record != nullptr && record->stateSender == gFiring;
}

const InternalCallEntry kHandlerCalls[] = {
    {"OvanaTests.AnimationEventHandlers::SetFiringTime", reinterpret_cast<const void*>(&SetFiringTime)},
    {"OvanaTests.AnimationEventHandlers::SetFiringSpeed", reinterpret_cast<const void*>(&SetFiringSpeed)},
    {"OvanaTests.AnimationEventHandlers::RecordFloat", reinterpret_cast<const void*>(&RecordFloat)},
    {"OvanaTests.AnimationEventHandlers::RecordNamesTheFiringState",
     reinterpret_cast<const void*>(&RecordNamesTheFiringState)},
};

const int kHandlerCallCount = sizeof(kHandlerCalls) / sizeof(kHandlerCalls[0]);
} // namespace animation_runtime
