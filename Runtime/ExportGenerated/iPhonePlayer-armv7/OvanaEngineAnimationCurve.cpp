// The keyframed curve's family (OvanaEngine.AnimationCurve): the managed
// curve owns a native float curve from Init to Cleanup. A call on a null
// receiver or a curve without its native half raises the null-reference
// exception (empty message); a bad key index the out-of-range exception.
// Also the stored form of curve fields of scripts.
//
// Sections: receivers; keys; evaluation and modes; the stored form; the table.

#include <cstring>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationBindings.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Connects the managed curve's calls to a native AnimationCurve, whose address is kept in the
// managed object's native pointer field. Init allocates that curve and Cleanup deletes it; the
// calls between them fetch it through CurveSelf, and those that take a key index pass CheckIndex
// before touching a key. The transfer functions near the end work on the native curve directly,
// with no managed object involved. Keys cross between managed arrays and the native curve as raw
// bytes, which is why the size of Keyframe is pinned here.
static_assert(sizeof(Keyframe) == 16, "a managed Keyframe is four floats");

namespace
{
const int kAnimationCurveCommonPosition = 58;

// ---- Receivers ------------------------------------------------------------------------------------
AnimationCurve* CurveSelf(MonoObject* self)
{
    // Callers test the result again and fall back to a neutral value, so none of them goes on to
    // use a null curve even if control comes back from the raise.
    AnimationCurve* curve = static_cast<AnimationCurve*>(GetNativePointerField(self));
    if (curve == nullptr)
        RaiseNullException("%s", "");
    return curve;
}

bool CheckIndex(const AnimationCurve& curve, int index)
{
    // With three keys the indices 0 to 2 pass, while -1 and 3 raise. An empty curve rejects every
    // index.
    if (index >= 0 && index < curve.GetKeyCount())
        return true;
    RaiseOutOfRangeException("%s", "");
    return false;
}

// ---- Keys -----------------------------------------------------------------------------------------
// The array's keys are copied out before anything allocates managed memory,
// which may move the array.
void SetKeys(MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = CurveSelf(self);
    if (curve == nullptr)
        return;
    // A null array counts as zero keys, so the native SetKeys is still called, with a count of 0.
    const int count = keys != nullptr ? GetScriptingArrayLength(keys) : 0;
    std::vector<Keyframe> copy(static_cast<size_t>(count));
    // The address of element 0 is taken only when there is such an element. Three keys copy 48
    // bytes.
    if (count > 0)
        std::memcpy(copy.data(), mono_array_addr_with_size(keys, static_cast<int>(sizeof(Keyframe)), 0),
                    sizeof(Keyframe) * static_cast<size_t>(count));
    curve->SetKeys(copy.data(), count);
}

void Init(MonoObject* self, MonoArray* keys)
{
    if (self == nullptr)
        return;
    // The managed object owns this allocation until Cleanup. Both ends are set to clamp before the
    // curve becomes reachable from the managed side.
    AnimationCurve* curve = new AnimationCurve();
    curve->SetPreInfinityInternal(kInfinityClamp);
    curve->SetPostInfinityInternal(kInfinityClamp);
    // This must come before SetKeys, which finds the curve by reading this same field; in the
    // other order it would raise for a missing native half.
    SetNativePointerField(self, curve);
    if (keys != nullptr)
        SetKeys(self, keys);
}

void Cleanup(MonoObject* self)
{
    // The field is read directly and not through CurveSelf, so an object that never got a native
    // curve does not raise here: delete on null does nothing.
    delete static_cast<AnimationCurve*>(GetNativePointerField(self));
}

MonoArray* GetKeys(MonoObject* self)
{
    AnimationCurve* curve = CurveSelf(self);
    MonoManager* manager = GetMonoManagerPtr();
    // The manager is needed to look up the managed Keyframe class for the array's elements.
    if (curve == nullptr || manager == nullptr)
        return nullptr;
    const int count = curve->GetKeyCount();
    MonoArray* array = mono_array_new(mono_domain_get(), manager->GetCommonClasses().Class(kCommonKeyframe),
                                      static_cast<uintptr_t>(count));
    // An empty curve returns an array of length zero, not null, and skips the copy because there
    // is no key 0 to point at. The single copy relies on the native keys lying back to back from
    // key 0.
    if (array != nullptr && count > 0)
        std::memcpy(mono_array_addr_with_size(array, static_cast<int>(sizeof(Keyframe)), 0), &curve->GetKey(0),
                    sizeof(Keyframe) * static_cast<size_t>(count));
    return array;
}

void GetKey(MonoObject* self, Keyframe* out, int index)
{
    AnimationCurve* curve = CurveSelf(self);
    // The caller's key is written only when the index is good; otherwise it keeps its former
    // content.
    if (curve != nullptr && CheckIndex(*curve, index))
        *out = curve->GetKey(index);
}

int GetLength(MonoObject* self)
{
    AnimationCurve* curve = CurveSelf(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

void RemoveKey(MonoObject* self, int index)
{
    AnimationCurve* curve = CurveSelf(self);
    // The range is half open: index 2 becomes 2 to 3 and removes key 2 alone.
    if (curve != nullptr && CheckIndex(*curve, index))
        curve->RemoveKeys(index, index + 1);
}

int MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    AnimationCurve* curve = CurveSelf(self);
    // The 0 returned here is also a valid key index, so the exception is what marks the failure,
    // not the value.
    if (curve == nullptr || !CheckIndex(*curve, index))
        return 0;
    return curve->MoveKey(index, *key);
}

int AddKeyframe(MonoObject* self, const Keyframe* key)
{
    AnimationCurve* curve = CurveSelf(self);
    // The key is taken whole, with the tangents the script gave it, whereas AddKey below passes
    // only a time and a value. Without a curve both return -1, which cannot be an index.
    return curve != nullptr ? curve->AddKey(*key) : -1;
}

int AddKey(MonoObject* self, float time, float value)
{
    AnimationCurve* curve = CurveSelf(self);
    return curve != nullptr ? curve->AddKeySmoothed(time, value) : -1;
}

void SmoothTangents(MonoObject* self, int index, float weight)
{
    AnimationCurve* curve = CurveSelf(self);
    if (curve != nullptr && CheckIndex(*curve, index))
        curve->SmoothTangents(index, weight);
}

// ---- Evaluation and modes -------------------------------------------------------------------------
float Evaluate(MonoObject* self, float time)
{
    AnimationCurve* curve = CurveSelf(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

void SetPreWrapMode(MonoObject* self, int mode)
{
    // The script's number is handed on as it is and the curve does any conversion. Init differs in
    // that it sets a native infinity constant through the Internal setter.
    if (AnimationCurve* curve = CurveSelf(self))
        curve->SetPreInfinity(mode);
}

int GetPreWrapMode(MonoObject* self)
{
    AnimationCurve* curve = CurveSelf(self);
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

void SetPostWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = CurveSelf(self))
        curve->SetPostInfinity(mode);
}

int GetPostWrapMode(MonoObject* self)
{
    AnimationCurve* curve = CurveSelf(self);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

// ---- The stored form ------------------------------------------------------------------------------
void WriteCurve(void* native, StreamWriteTransfer& transfer) { static_cast<AnimationCurve*>(native)->Transfer(transfer); }

// Read into a fresh curve: data cut short leaves an empty curve, never a half-read one.
void ReadCurve(void* native, StreamReadTransfer& transfer)
{
    AnimationCurve read;
    // The bounds test follows the whole transfer, so the target is assigned once, with either the
    // complete curve or an empty one.
    read.Transfer(transfer);
    *static_cast<AnimationCurve*>(native) = transfer.GetCachedReader().IsOutOfBounds() ? AnimationCurve() : read;
}

void RemapCurve(void* native, ReferenceRemapTransfer& transfer)
{
    static_cast<AnimationCurve*>(native)->Transfer(transfer);
}

void DescribeCurve(const char* name, uint32_t metaFlags, TypeTreeTransfer& transfer)
{
    // A default curve stands in for real data, since describing the layout needs the fields and
    // not their values. Its members are reported between BeginField and EndField, which nests them
    // under the named field, so the two calls must stay paired.
    AnimationCurve curve;
    transfer.BeginField(name, AnimationCurve::GetTypeString(), &curve, metaFlags);
    curve.Transfer(transfer);
    transfer.EndField();
}

// ---- The table ------------------------------------------------------------------------------------
const InternalCallEntry kAnimationCurveCalls[] = {
    {"OvanaEngine.AnimationCurve::Init", InternalCall(&Init)},
    {"OvanaEngine.AnimationCurve::Cleanup", InternalCall(&Cleanup)},
    {"OvanaEngine.AnimationCurve::set_preWrapMode", InternalCall(&SetPreWrapMode)},
    {"OvanaEngine.AnimationCurve::get_preWrapMode", InternalCall(&GetPreWrapMode)},
    {"OvanaEngine.AnimationCurve::set_postWrapMode", InternalCall(&SetPostWrapMode)},
    {"OvanaEngine.AnimationCurve::get_postWrapMode", InternalCall(&GetPostWrapMode)},
    {"OvanaEngine.AnimationCurve::SmoothTangents", InternalCall(&SmoothTangents)},
    {"OvanaEngine.AnimationCurve::GetKeys", InternalCall(&GetKeys)},
    {"OvanaEngine.AnimationCurve::GetKey_Internal", InternalCall(&GetKey)},
    {"OvanaEngine.AnimationCurve::SetKeys", InternalCall(&SetKeys)},
    {"OvanaEngine.AnimationCurve::get_length", InternalCall(&GetLength)},
    {"OvanaEngine.AnimationCurve::RemoveKey", InternalCall(&RemoveKey)},
    {"OvanaEngine.AnimationCurve::INTERNAL_CALL_MoveKey", InternalCall(&MoveKey)},
    {"OvanaEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", InternalCall(&AddKeyframe)},
    {"OvanaEngine.AnimationCurve::AddKey", InternalCall(&AddKey)},
    {"OvanaEngine.AnimationCurve::Evaluate", InternalCall(&Evaluate)},
};
} // namespace

// The table pairs managed names with native functions, and the two can differ: the managed
// INTERNAL_CALL_AddKey_Internal is served by AddKeyframe, while AddKey is the time and value form.
const InternalCallFamily kAnimationCurveInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AnimationCurve", kAnimationCurveCalls);

// The members are filled by position: the common class position, then write, read, remap and
// describe.
const ScriptWrappedNativeTransfer kScriptAnimationCurveTransfer = {kAnimationCurveCommonPosition, &WriteCurve,
                                                                   &ReadCurve, &RemapCurve, &DescribeCurve};
