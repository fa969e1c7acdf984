// The clip's, the animation event's and the animator's families
// (OvanaEngine.AnimationClip, OvanaEngine.AnimationEvent,
// OvanaEngine.Animator). A clip call resolves its receiver with the raising
// form. A managed event holds its native record and, after it, a source flag:
// 1 for an event a script made, anything else for one the engine hands to a
// callback (which may not change it); both are found by the runtime's field
// offsets, not assumed.
//
// Sections: the clip; events; the animator; the tables.

#include <string>

#include <zlib.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- The clip -------------------------------------------------------------------------------------
AnimationClip* Self(MonoObject* self) { return GetNativeFromManaged<AnimationClip>(self); }

std::string Text(MonoString* text) { return text != nullptr ? ScriptingStringToUTF8(text) : std::string(); }

void SetLocalBounds(MonoObject* self, const AABB* bounds)
{
    if (AnimationClip* clip = Self(self))
        clip->SetBounds(*bounds);
}

// Writes through the caller's pointer only when the clip is resolved; otherwise the target keeps
// its earlier contents.
void GetLocalBounds(MonoObject* self, AABB* out)
{
    if (AnimationClip* clip = Self(self))
        *out = clip->GetBounds();
}

void SetWrapMode(MonoObject* self, int mode)
{
    if (AnimationClip* clip = Self(self))
        clip->SetWrapMode(mode);
}

int GetWrapMode(MonoObject* self)
{
    AnimationClip* clip = Self(self);
    return clip != nullptr ? clip->GetWrapMode() : 0;
}

void ClearCurves(MonoObject* self)
{
    if (AnimationClip* clip = Self(self))
        clip->ClearCurves();
}

void EnsureQuaternionContinuity(MonoObject* self)
{
    if (AnimationClip* clip = Self(self))
        clip->EnsureQuaternionContinuity();
}

// Turns the managed type into what the clip stores for a curve: a class ID and, for script
// components, the script as well. Any failure on the way returns before the clip is touched.
void SetCurve(MonoObject* self, MonoString* path, MonoReflectionType* type, MonoString* property, MonoObject* curve)
{
    AnimationClip* clip = Self(self);
    if (clip == nullptr)
        return;
    // The type is checked before it is turned into a class, since both lookups below start from
    // it.
    if (type == nullptr)
    {
        RaiseNullException("%s", "(null)");
        return;
    }
    MonoClass* klass = ScriptingClassFromType(type);
    const int classID = GetClassIDForScriptClass(klass);
    PPtr<MonoScript> script;
    // Script components share one class ID, so the ID alone cannot say which script a curve
    // belongs to; the MonoScript supplies that. For other classes the script reference stays at
    // its default.
    if (classID == kMonoBehaviourClassID)
    {
        MonoScript* found = FindScriptForScriptableClass(klass);
        if (found == nullptr)
        {
            // An unknown script class is logged as an error and not raised, so the calling script
            // carries on without the curve.
            ErrorString("The script class couldn't be found");
            return;
        }
        script = found;
    }
    clip->SetCurve(Text(path), classID, script, Text(property),
                   static_cast<const AnimationCurve*>(GetNativePointerField(curve)));
}

float GetFrameRate(MonoObject* self)
{
    AnimationClip* clip = Self(self);
    return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

// Start and stop are the two ends of the same clip range. The start is not subtracted from the
// stop anywhere here, so a range of 0.5 to 2 reports a start of 0.5 and a length of 2.
float GetStartTime(MonoObject* self)
{
    AnimationClip* clip = Self(self);
    return clip != nullptr ? clip->GetRange().first : 0.0f;
}

// The length is the stop time.
float GetStopTime(MonoObject* self)
{
    AnimationClip* clip = Self(self);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

// Builds the native clip behind a managed one: create and register, reset to defaults, tie to the
// wrapper, then finish loading. The wrapper is attached before FinishLoad, so the clip already has
// its managed side when that runs. A null wrapper still yields a registered clip.
void CreateAnimationClip(MonoObject* managed)
{
    AnimationClip* clip = static_cast<AnimationClip*>(
        CreateObjectFromClassID(kAnimationClipClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip->Reset();
    if (managed != nullptr)
        AttachManagedWrapper(*clip, managed);
    clip->FinishLoad(0);
}

// ---- Events ---------------------------------------------------------------------------------------
AnimationEvent* RecordOf(MonoObject* event) { return GetManagedEventRecord(event); }

// The flag that WritableRecord tests to tell a script's own event from one the engine passed to a
// callback.
int SourceOf(MonoObject* event) { return GetManagedEventSource(event); }

void AddEvent(MonoObject* self, MonoObject* event)
{
    AnimationClip* clip = Self(self);
    if (clip == nullptr)
        return;
    // A null event and an event without a native record are treated alike: both raise the
    // null-reference exception, and the clip is given nothing.
    const AnimationEvent* record = event != nullptr ? RecordOf(event) : nullptr;
    if (record == nullptr)
    {
        RaiseNullException("%s", "(null)");
        return;
    }
    clip->AddEvent(*record);
}

// Allocates the native record and stores it in the managed event, which holds it until
// DestroyEvent deletes it.
void CreateEvent(MonoObject* self)
{
    if (self == nullptr)
        return;
    SetManagedEventRecord(self, new AnimationEvent());
}

void DestroyEvent(MonoObject* self)
{
    // Deleting a null record does nothing, so an event that never received one can be destroyed as
    // well.
    if (self != nullptr)
        delete RecordOf(self);
}

// Null (with the exception raised) when the event may not be changed.
AnimationEvent* WritableRecord(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullException("%s", "");
        return nullptr;
    }
    // The source is tested before the record, so an engine event is refused with this message even
    // when its record is already gone.
    if (SourceOf(self) != 1)
    {
        RaiseOvanaException("%s", "AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
        return nullptr;
    }
    AnimationEvent* record = RecordOf(self);
    if (record == nullptr)
        RaiseNullException("%s", "Animation Event is out of scope");
    // May be null after the raise above, which is why each setter tests the result before writing.
    return record;
}

void SetTime(MonoObject* self, float time)
{
    if (AnimationEvent* record = WritableRecord(self))
        record->time = time;
}

// The string is converted only once the event is known to be writable. The record receives its own
// std::string, so it does not depend on the managed string staying alive.
void SetFunctionName(MonoObject* self, MonoString* name)
{
    if (AnimationEvent* record = WritableRecord(self))
        record->functionName = Text(name);
}

void SetStringParameter(MonoObject* self, MonoString* text)
{
    if (AnimationEvent* record = WritableRecord(self))
        record->data = Text(text);
}

void SetMessageOptions(MonoObject* self, int options)
{
    if (AnimationEvent* record = WritableRecord(self))
        record->messageOptions = options;
}

// ---- The animator ---------------------------------------------------------------------------------
int StringToHash(MonoString* name)
{
    if (name == nullptr)
        return 0;
    const std::string bytes = ScriptingStringToUTF8(name);
    // The hash is the CRC-32 of the UTF-8 bytes, so it depends on case and exact spelling. The
    // count is in bytes, which exceeds the number of characters for non-ASCII names.
    const uLong hash = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // uLong can be wider than 32 bits, so the value is first cut to 32 and then read as signed, as
    // the managed int expects. "123456789" has the CRC 0xCBF43926 and is returned as -873187034.
    return static_cast<int>(static_cast<uint32_t>(hash));
}

// ---- The tables -----------------------------------------------------------------------------------
const InternalCallEntry kAnimationClipCalls[] = {
    {"OvanaEngine.AnimationClip::INTERNAL_set_localBounds", InternalCall(&SetLocalBounds)},
    {"OvanaEngine.AnimationClip::INTERNAL_get_localBounds", InternalCall(&GetLocalBounds)},
    {"OvanaEngine.AnimationClip::AddEvent", InternalCall(&AddEvent)},
    {"OvanaEngine.AnimationClip::set_wrapMode", InternalCall(&SetWrapMode)},
    {"OvanaEngine.AnimationClip::get_wrapMode", InternalCall(&GetWrapMode)},
    {"OvanaEngine.AnimationClip::INTERNAL_CALL_ClearCurves", InternalCall(&ClearCurves)},
    {"OvanaEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity", InternalCall(&EnsureQuaternionContinuity)},
    {"OvanaEngine.AnimationClip::SetCurve", InternalCall(&SetCurve)},
    {"OvanaEngine.AnimationClip::get_frameRate", InternalCall(&GetFrameRate)},
    {"OvanaEngine.AnimationClip::get_startTime", InternalCall(&GetStartTime)},
    {"OvanaEngine.AnimationClip::get_stopTime", InternalCall(&GetStopTime)},
    {"OvanaEngine.AnimationClip::get_length", InternalCall(&GetStopTime)},
    {"OvanaEngine.AnimationClip::Internal_CreateAnimationClip", InternalCall(&CreateAnimationClip)},
};

// The four property entries are all setters and all pass through WritableRecord; a new setter has
// to do the same to keep callback events read-only.
const InternalCallEntry kAnimationEventCalls[] = {
    {"OvanaEngine.AnimationEvent::Create", InternalCall(&CreateEvent)},
    {"OvanaEngine.AnimationEvent::Destroy", InternalCall(&DestroyEvent)},
    {"OvanaEngine.AnimationEvent::set_stringParameter", InternalCall(&SetStringParameter)},
    {"OvanaEngine.AnimationEvent::set_functionName", InternalCall(&SetFunctionName)},
    {"OvanaEngine.AnimationEvent::set_time", InternalCall(&SetTime)},
    {"OvanaEngine.AnimationEvent::set_messageOptions", InternalCall(&SetMessageOptions)},
};

const InternalCallEntry kAnimatorCalls[] = {
    {"OvanaEngine.Animator::StringToHash", InternalCall(&StringToHash)},
};
} // namespace

// The clip table has thirteen records for twelve functions, because get_stopTime and get_length
// share GetStopTime.
const InternalCallFamily kAnimationClipInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AnimationClip", kAnimationClipCalls);
const InternalCallFamily kAnimationEventInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AnimationEvent", kAnimationEventCalls);
const InternalCallFamily kAnimatorInternalCalls = MakeInternalCallFamily("OvanaEngine.Animator", kAnimatorCalls);
