/*
 * Starts the managed runtime with the classes the animation tests need and gives the test scripts
 * native calls. Most of these calls work on gFiring, which the fixture points at the state it
 * builds and clears in TearDown, so handlers may use them only in between. The fixture adds the
 * call table once, before it first asks for the manager.
 */
#include "AnimationRuntimeFixture.h"

#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Camera/Light.h"

namespace animation_runtime
{
namespace
{
// The real renderers and materials, and lights, for the clips' material and light curves.
const ClassEntryFunction kLightEntry[] = {&RegisterClass_Light};
OVANA_MANAGED_RUNTIME_SETUP(AddManagedRuntimeClassEntries(kAnimationEntries, kAnimationEntryCount),
                            AddManagedRuntimeClassEntries(kLightEntry, 1), UseManagedRuntimeWithRenderingClasses());
}

// Not owned; it refers to a state of the test's Animation component.
AnimationState* gFiring = nullptr;

void SetFiringTime(float time) { gFiring->SetTime(time); }
void SetFiringSpeed(float speed) { gFiring->SetSpeed(speed); }
// NaN equals nothing, so a missing record cannot pass for an expected value.
float RecordFloat(MonoObject* event)
{
    const AnimationEvent* record = GetManagedEventRecord(event);
    return record != nullptr ? record->floatParameter : std::numeric_limits<float>::quiet_NaN();
}
bool RecordNamesTheFiringState(MonoObject* event)
{
    const AnimationEvent* record = GetManagedEventRecord(event);
    return record != nullptr && record->stateSender == gFiring;
}

// Advances on every Disturb call, even when the chosen case needs no number.
std::uint32_t gDisturbSeed = 1;

// Stops, re-times or reverses the firing state, with times from a fixed-seed sequence.
void Disturb(int how)
{
    gDisturbSeed = gDisturbSeed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, giving a value from 0 up to but not including 1. Seed
    // 1 first yields about 0.236, which case 1 turns into a time of about -1.58.
    const float random = static_cast<float>(gDisturbSeed >> 8) / static_cast<float>(1u << 24);
    switch (how % 5)
    {
    case 0:
        gFiring->Stop();
        break;
    case 1:
        // From -3 to 3, so times on both sides of the clip's [0, 1] occur.
        gFiring->SetTime(random * 6.0f - 3.0f);
        break;
    case 2:
        gFiring->SetSpeed(-gFiring->GetSpeed());
        break;
    case 3:
        gFiring->SetSpeed(0.0f);
        break;
    default:
        gFiring->SetSpeed(random * 4.0f - 2.0f);
        break;
    }
}

// The casts drop the signatures, so each function must match its managed declaration.
const InternalCallEntry kHandlerCalls[] = {
    {"OvanaTests.AnimationChaos::Disturb", reinterpret_cast<const void*>(&Disturb)},
    {"OvanaTests.AnimationEventHandlers::SetFiringTime", reinterpret_cast<const void*>(&SetFiringTime)},
    {"OvanaTests.AnimationEventHandlers::SetFiringSpeed", reinterpret_cast<const void*>(&SetFiringSpeed)},
    {"OvanaTests.AnimationEventHandlers::RecordFloat", reinterpret_cast<const void*>(&RecordFloat)},
    {"OvanaTests.AnimationEventHandlers::RecordNamesTheFiringState",
     reinterpret_cast<const void*>(&RecordNamesTheFiringState)},
};

// Counted here because the header declares the array without a size.
const int kHandlerCallCount = sizeof(kHandlerCalls) / sizeof(kHandlerCalls[0]);
} // namespace animation_runtime
