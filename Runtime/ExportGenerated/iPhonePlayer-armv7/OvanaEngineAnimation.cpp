// The Animation component's and its states' families (OvanaEngine.Animation,
// OvanaEngine.AnimationState). A component call resolves its receiver with
// the raising form; a state call raises the null-reference exception (empty
// message) for a null receiver or a state that is gone. States go out as their
// one managed twin (a tracked reference).
//
// Sections: receivers; the component; its states; the tables.

#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationBindings.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// Index of the state's managed class among the manager's common classes, used by Twin. It has to
// agree with the order of that table.
const CommonScriptingPosition kCommonAnimationState = static_cast<CommonScriptingPosition>(16);

// ---- Receivers ------------------------------------------------------------------------------------
Animation* Self(MonoObject* self) { return GetNativeFromManaged<Animation>(self); }

// Reads the native pointer kept in the managed object. Callers still test the result before using
// it, so the null return after the raise is part of the contract: each state call then falls back
// to zero, null or no action.
AnimationState* StateSelf(MonoObject* self)
{
    AnimationState* state = static_cast<AnimationState*>(GetNativePointerField(self));
    if (state == nullptr)
        RaiseNullException("%s", "");
    return state;
}

// A null managed string becomes the empty name, so the engine calls below receive a valid
// std::string in either case.
std::string Text(MonoString* text) { return text != nullptr ? ScriptingStringToUTF8(text) : std::string(); }

// Wraps a state for the script, handing over the state's own script handle so that repeated
// requests lead to the same managed object. A null state gives null, which lets callers pass an
// engine result straight in. Without a manager the class is passed as null.
MonoObject* Twin(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().Class(kCommonAnimationState) : nullptr;
    return GetTrackedReferenceWrapper(state, state->GetScriptHandle(), klass);
}

// ---- The component --------------------------------------------------------------------------------
MonoObject* GetClip(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? GetManagedWrapper(animation->GetClip()) : nullptr;
}

// Only the clip's instance ID is taken from the wrapper and stored as a PPtr. The native clip is
// not resolved here, in contrast to AddClip and RemoveClip, which need the object itself.
void SetClip(MonoObject* self, MonoObject* clip)
{
    if (Animation* animation = Self(self))
        animation->SetClip(PPtr<AnimationClip>(GetInstanceIDFromScriptingWrapper(clip)));
}

MonoBoolean GetPlayAutomatically(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetPlayAutomatically();
}

// MonoBoolean is an integer type at this boundary; comparing with 0 turns any non-zero value into
// true, and the other boolean setters do the same.
void SetPlayAutomatically(MonoObject* self, MonoBoolean value)
{
    if (Animation* animation = Self(self))
        animation->SetPlayAutomatically(value != 0);
}

// The mode crosses as a plain int in both directions, with no range check here. 0 is the answer
// when there is no component.
int GetWrapMode(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetWrapMode() : 0;
}

void SetWrapMode(MonoObject* self, int mode)
{
    if (Animation* animation = Self(self))
        animation->SetWrapMode(mode);
}

MonoBoolean GetIsPlaying(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetIsPlaying();
}

// Asks about one named animation, while GetIsPlaying asks about the component as a whole.
MonoBoolean IsPlaying(MonoObject* self, MonoString* name)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->IsPlaying(Text(name));
}

// False covers both a missing component and a refusal by the engine's Play, so the result alone
// does not tell the two apart.
MonoBoolean Play(MonoObject* self, MonoString* name, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->Play(Text(name), mode);
}

void CrossFade(MonoObject* self, MonoString* name, float fadeLength, int mode)
{
    if (Animation* animation = Self(self))
        animation->CrossFade(Text(name), fadeLength, mode);
}

void Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = Self(self))
        animation->Blend(Text(name), targetWeight, fadeLength);
}

// Returns the managed twin of the state that the engine's queue call hands back, so a script can
// adjust that queued playback. A null state from the engine reaches the script as null.
MonoObject* CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queueMode, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr ? Twin(animation->QueueCrossFade(Text(name), fadeLength, queueMode, mode)) : nullptr;
}

// Queued play is a queued cross-fade with a fade length of 0, so both calls share one engine path
// and a change to QueueCrossFade affects both.
MonoObject* PlayQueued(MonoObject* self, MonoString* name, int queueMode, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr ? Twin(animation->QueueCrossFade(Text(name), 0.0f, queueMode, mode)) : nullptr;
}

// The receiver is resolved before the clip, so a bad receiver is reported first. The clip goes on
// by reference and therefore has to be non-null by the time of the call. The frame numbers are
// passed through unchecked.
void AddClip(MonoObject* self, MonoObject* clipWrapper, MonoString* newName, int firstFrame, int lastFrame,
             MonoBoolean addLoopFrame)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return;
    AnimationClip* clip = GetNativeFromManaged<AnimationClip>(clipWrapper);
    if (clip == nullptr)
        return;
    animation->AddClip(*clip, Text(newName), firstFrame, lastFrame, addLoopFrame != 0);
}

// Removes by clip object; RemoveClipByName is the variant that takes a name, and the table exposes
// it to scripts as RemoveClip2.
void RemoveClip(MonoObject* self, MonoObject* clipWrapper)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return;
    if (AnimationClip* clip = GetNativeFromManaged<AnimationClip>(clipWrapper))
        animation->RemoveClip(*clip);
}

void RemoveClipByName(MonoObject* self, MonoString* name)
{
    if (Animation* animation = Self(self))
        animation->RemoveClipByName(Text(name));
}

// Counts clips, not states, and does not build the state list first as GetStateCount does.
int GetClipCount(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetClipCount() : 0;
}

MonoBoolean PlayDefaultAnimation(MonoObject* self, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->PlayDefaultAnimation(mode);
}

// Looks a state up by name; when the engine returns null for it, Twin passes that on as null and
// no exception is raised here.
MonoObject* GetState(MonoObject* self, MonoString* name)
{
    Animation* animation = Self(self);
    return animation != nullptr ? Twin(animation->GetState(Text(name))) : nullptr;
}

MonoObject* GetStateAtIndex(MonoObject* self, int index)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return nullptr;
    // The state list is brought up to date before it is read. Without this call the bounds check
    // could run against an old list, and the index could disagree with the count a script has just
    // read.
    animation->BuildAnimationStates();
    const Animation::AnimationStates& states = animation->GetStates();
    // The size is cast to int so that a negative index is compared as signed. With three states, 0
    // to 2 are accepted, while -1 and 3 raise the exception.
    if (index < 0 || index >= static_cast<int>(states.size()))
    {
        RaiseOvanaException("%s", "Animation State out of bounds!");
        // Keeps control from reaching the indexing below if the raise returns.
        return nullptr;
    }
    return Twin(states[static_cast<size_t>(index)]);
}

// Builds the states exactly as GetStateAtIndex does, so a script loop from 0 to this count stays
// within the bounds checked there.
int GetStateCount(MonoObject* self)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return 0;
    animation->BuildAnimationStates();
    return static_cast<int>(animation->GetStates().size());
}

MonoBoolean GetAnimatePhysics(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetAnimatePhysics();
}

void SetAnimatePhysics(MonoObject* self, MonoBoolean value)
{
    if (Animation* animation = Self(self))
        animation->SetAnimatePhysics(value != 0);
}

// A yes-or-no view of the culling type: true for kAnimationBasedOnRenderers alone, so any other
// type reads as false.
MonoBoolean GetAnimateOnlyIfVisible(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetCullingType() == kAnimationBasedOnRenderers;
}

// Writes one of two culling types. Passing false stores kAnimationAlwaysAnimate whatever type was
// set before, so a type outside these two does not survive a write through this property.
void SetAnimateOnlyIfVisible(MonoObject* self, MonoBoolean value)
{
    if (Animation* animation = Self(self))
        animation->SetCullingType(value != 0 ? kAnimationBasedOnRenderers : kAnimationAlwaysAnimate);
}

int GetCullingType(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetCullingType() : 0;
}

// Passes the full culling type through as an int; it shares the engine setting with the
// animateOnlyIfVisible pair above, so a write to either shows in both.
void SetCullingType(MonoObject* self, int type)
{
    if (Animation* animation = Self(self))
        animation->SetCullingType(type);
}

// The bounds are returned through the caller's pointer. If no component is resolved, the target is
// left as it was, so its earlier contents remain.
void GetLocalBounds(MonoObject* self, AABB* out)
{
    if (Animation* animation = Self(self))
        *out = animation->GetLocalAABB();
}

// The script's box is handed to the engine as the user AABB, while GetLocalBounds reads the local
// AABB.
void SetLocalBounds(MonoObject* self, const AABB* bounds)
{
    if (Animation* animation = Self(self))
        animation->SetUserAABB(*bounds);
}

void Stop(MonoObject* self)
{
    if (Animation* animation = Self(self))
        animation->Stop();
}

// A null name is looked up as the empty name; it does not turn into the Stop call that takes no
// name.
void StopByName(MonoObject* self, MonoString* name)
{
    if (Animation* animation = Self(self))
        animation->StopByName(Text(name));
}

void Rewind(MonoObject* self)
{
    if (Animation* animation = Self(self))
        animation->Rewind();
}

// Follows the same rule as StopByName: the name selects what is rewound, and null does not mean
// everything.
void RewindByName(MonoObject* self, MonoString* name)
{
    if (Animation* animation = Self(self))
        animation->RewindByName(Text(name));
}

void Sample(MonoObject* self)
{
    if (Animation* animation = Self(self))
        animation->Sample();
}

void SyncLayer(MonoObject* self, int layer)
{
    if (Animation* animation = Self(self))
        animation->SyncLayer(layer);
}

// ---- Its states -----------------------------------------------------------------------------------
// A clip of length 0 has no normalised time: 0 rather than a NaN.
float Length(const AnimationState& state) { return state.GetClipRange().second; }

void State_SetBlendMode(MonoObject* self, int mode)
{
    if (AnimationState* state = StateSelf(self))
        state->SetBlendMode(mode);
}

// The null after a failed receiver is a null string reference, not an empty string.
MonoString* State_GetName(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    return state != nullptr ? CreateScriptingString(state->GetName()) : nullptr;
}

// The state is resolved before the transform, so a state that is gone is reported even when the
// transform is bad too. Without a native transform the state's mixing set is left alone.
void State_AddMixingTransform(MonoObject* self, MonoObject* transformWrapper, MonoBoolean recursive)
{
    AnimationState* state = StateSelf(self);
    if (state == nullptr)
        return;
    if (Transform* transform = GetNativeFromManaged<Transform>(transformWrapper))
        state->AddMixingTransform(*transform, recursive != 0);
}

MonoObject* State_GetClip(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    return state != nullptr ? GetManagedWrapper(state->GetClip()) : nullptr;
}

void State_SetLayer(MonoObject* self, int layer)
{
    if (AnimationState* state = StateSelf(self))
        state->SetLayer(layer);
}

int State_GetLayer(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    return state != nullptr ? state->GetLayer() : 0;
}

// The length is the end of the clip range, not the end minus the start: a range of 0.5 to 2 gives
// 2. The normalised time functions use the same value, so the three have to change together.
float State_GetLength(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    return state != nullptr ? Length(*state) : 0.0f;
}

void State_SetSpeed(MonoObject* self, float speed)
{
    if (AnimationState* state = StateSelf(self))
        state->SetSpeed(speed);
}

float State_GetSpeed(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    return state != nullptr ? state->GetSpeed() : 0.0f;
}

// Scales the fraction by the clip length to get seconds: 0.25 on a clip of length 2 sets the time
// to 0.5. Nothing is clamped, so 1.5 sets it to 3. With a length of 0, any finite value sets the
// time to 0.
void State_SetNormalizedTime(MonoObject* self, float value)
{
    if (AnimationState* state = StateSelf(self))
        state->SetTime(value * Length(*state));
}

float State_GetNormalizedTime(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    if (state == nullptr)
        return 0.0f;
    const float length = Length(*state);
    // The inverse of State_SetNormalizedTime: a time of 3 on a clip of length 2 reads as 1.5, so
    // the result may exceed 1. The time is narrowed to float before the division.
    return length != 0.0f ? static_cast<float>(state->GetTime()) / length : 0.0f;
}

float State_GetWeight(MonoObject* self)
{
    AnimationState* state = StateSelf(self);
    return state != nullptr ? state->GetWeight() : 0.0f;
}

// ---- The tables -----------------------------------------------------------------------------------
const InternalCallEntry kAnimationStateCalls[] = {
    {"OvanaEngine.AnimationState::set_blendMode", InternalCall(&State_SetBlendMode)},
    {"OvanaEngine.AnimationState::get_name", InternalCall(&State_GetName)},
    {"OvanaEngine.AnimationState::AddMixingTransform", InternalCall(&State_AddMixingTransform)},
    {"OvanaEngine.AnimationState::get_clip", InternalCall(&State_GetClip)},
    {"OvanaEngine.AnimationState::set_layer", InternalCall(&State_SetLayer)},
    {"OvanaEngine.AnimationState::get_layer", InternalCall(&State_GetLayer)},
    {"OvanaEngine.AnimationState::get_length", InternalCall(&State_GetLength)},
    {"OvanaEngine.AnimationState::set_speed", InternalCall(&State_SetSpeed)},
    {"OvanaEngine.AnimationState::get_speed", InternalCall(&State_GetSpeed)},
    {"OvanaEngine.AnimationState::set_normalizedTime", InternalCall(&State_SetNormalizedTime)},
    {"OvanaEngine.AnimationState::get_normalizedTime", InternalCall(&State_GetNormalizedTime)},
    {"OvanaEngine.AnimationState::get_weight", InternalCall(&State_GetWeight)},
};

// Scripts find these functions by the exact strings, which often differ from the function names:
// INTERNAL_CALL_Stop leads to Stop and Internal_StopByName to StopByName. Renaming a function is
// harmless, while altering a string breaks the binding to the managed declaration.
const InternalCallEntry kAnimationCalls[] = {
    {"OvanaEngine.Animation::INTERNAL_set_localBounds", InternalCall(&SetLocalBounds)},
    {"OvanaEngine.Animation::INTERNAL_get_localBounds", InternalCall(&GetLocalBounds)},
    {"OvanaEngine.Animation::set_cullingType", InternalCall(&SetCullingType)},
    {"OvanaEngine.Animation::get_cullingType", InternalCall(&GetCullingType)},
    {"OvanaEngine.Animation::set_animateOnlyIfVisible", InternalCall(&SetAnimateOnlyIfVisible)},
    {"OvanaEngine.Animation::get_animateOnlyIfVisible", InternalCall(&GetAnimateOnlyIfVisible)},
    {"OvanaEngine.Animation::set_animatePhysics", InternalCall(&SetAnimatePhysics)},
    {"OvanaEngine.Animation::get_animatePhysics", InternalCall(&GetAnimatePhysics)},
    {"OvanaEngine.Animation::GetStateCount", InternalCall(&GetStateCount)},
    {"OvanaEngine.Animation::GetStateAtIndex", InternalCall(&GetStateAtIndex)},
    {"OvanaEngine.Animation::GetState", InternalCall(&GetState)},
    {"OvanaEngine.Animation::INTERNAL_CALL_SyncLayer", InternalCall(&SyncLayer)},
    {"OvanaEngine.Animation::PlayDefaultAnimation", InternalCall(&PlayDefaultAnimation)},
    {"OvanaEngine.Animation::RemoveClip2", InternalCall(&RemoveClipByName)},
    {"OvanaEngine.Animation::GetClipCount", InternalCall(&GetClipCount)},
    {"OvanaEngine.Animation::RemoveClip", InternalCall(&RemoveClip)},
    {"OvanaEngine.Animation::AddClip", InternalCall(&AddClip)},
    {"OvanaEngine.Animation::PlayQueued", InternalCall(&PlayQueued)},
    {"OvanaEngine.Animation::CrossFadeQueued", InternalCall(&CrossFadeQueued)},
    {"OvanaEngine.Animation::Blend", InternalCall(&Blend)},
    {"OvanaEngine.Animation::CrossFade", InternalCall(&CrossFade)},
    {"OvanaEngine.Animation::Play", InternalCall(&Play)},
    {"OvanaEngine.Animation::IsPlaying", InternalCall(&IsPlaying)},
    {"OvanaEngine.Animation::get_isPlaying", InternalCall(&GetIsPlaying)},
    {"OvanaEngine.Animation::INTERNAL_CALL_Sample", InternalCall(&Sample)},
    {"OvanaEngine.Animation::Internal_RewindByName", InternalCall(&RewindByName)},
    {"OvanaEngine.Animation::INTERNAL_CALL_Rewind", InternalCall(&Rewind)},
    {"OvanaEngine.Animation::Internal_StopByName", InternalCall(&StopByName)},
    {"OvanaEngine.Animation::INTERNAL_CALL_Stop", InternalCall(&Stop)},
    {"OvanaEngine.Animation::set_wrapMode", InternalCall(&SetWrapMode)},
    {"OvanaEngine.Animation::get_wrapMode", InternalCall(&GetWrapMode)},
    {"OvanaEngine.Animation::set_playAutomatically", InternalCall(&SetPlayAutomatically)},
    {"OvanaEngine.Animation::get_playAutomatically", InternalCall(&GetPlayAutomatically)},
    {"OvanaEngine.Animation::set_clip", InternalCall(&SetClip)},
    {"OvanaEngine.Animation::get_clip", InternalCall(&GetClip)},
};
} // namespace

// Both family objects are defined outside the unnamed namespace so that other source files can
// refer to them; the functions and tables stay private to this one.
const InternalCallFamily kAnimationStateInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AnimationState", kAnimationStateCalls);
const InternalCallFamily kAnimationInternalCalls = MakeInternalCallFamily("OvanaEngine.Animation", kAnimationCalls);
