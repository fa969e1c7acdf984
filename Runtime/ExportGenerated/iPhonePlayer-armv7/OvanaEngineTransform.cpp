// The transform family (OvanaEngine.Transform): each call resolves its
// receiver to a Transform (a null, destroyed or non-transform one raises the
// null-reference exception and the call returns at once) and hands the work
// to one Transform operation. Value types come in by pointer; results go out
// through a pointer (INTERNAL_get_) or back by value (INTERNAL_CALL_).
//
// Sections: pose; matrices and conversions; look-at and rotation; hierarchy;
// the table.

#include <string>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
Transform* Self(MonoObject* self)
{
    return GetNativeFromManaged<Transform>(self);
}

// ---- Pose -------------------------------------------------------------------------------------------
// A getter writes the read value through out; a setter hands *value over.
template <class T, T (Transform::*Read)() const>
void Get(MonoObject* self, T* out)
{
    // The operation is a template argument, so each instantiation is an ordinary function whose
    // address fits in a table row. A refused receiver leaves *out as the caller had it.
    if (Transform* transform = Self(self))
        *out = (transform->*Read)();
}

// Separate from Get because a member pused as a template argument must match its return type
// exactly: these getters return a const reference, those of Get a value. The assignment copies the
// value, so no reference into the transform reaches the caller.
template <class T, const T& (Transform::*Read)() const>
void GetField(MonoObject* self, T* out)
{
    if (Transform* transform = Self(self))
        *out = (transform->*Read)();
}

// Serves the setters that take a const reference; value is dereferenced only after the receiver
// has resolved.
template <class T, void (Transform::*Write)(const T&)>
void Set(MonoObject* self, const T* value)
{
    if (Transform* transform = Self(self))
        (transform->*Write)(*value);
}

// ---- Matrices and conversions --------------------------------------------------------------------------
template <Vector3f (Transform::*Convert)(const Vector3f&) const>
Vector3f ConvertVector(MonoObject* self, const Vector3f* value)
{
    Transform* transform = Self(self);
    // The result goes back by value, so a refused receiver gives the zero vector along with the
    // exception. A zero result alone does not show failure, since a conversion may also produce
    // it.
    return transform != nullptr ? (transform->*Convert)(*value) : Vector3f::zero;
}

// ---- Look-at and rotation ------------------------------------------------------------------------------
// The look rotation refuses a view along the up vector: the shortest arc from
// +z then turns the transform to the target. A target at the transform's own
// position leaves the rotation as it is.
void LookAt(MonoObject* self, const Vector3f* target, const Vector3f* up)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return;
    // From the transform's world position to the target, not normalized: a transform at (1, 0, 0)
    // and a target at (1, 5, 0) give (0, 5, 0).
    const Vector3f forward = *target - transform->GetPosition();
    Quaternionf rotation = Quaternionf::identity();
    // On success the rotation is complete and the fallback is skipped. With the (0, 5, 0) above
    // and an up of (0, 1, 0) the two are parallel, no sideways axis can be derived from them, and
    // the code goes on to the shortest arc.
    if (LookRotationToQuaternion(forward, *up, rotation))
    {
        transform->SetRotation(rotation);
        return;
    }
    const float length = Magnitude(forward);
    // Guards the division below. Written as a negated comparison so that a NaN length, for which
    // every comparison is false, also returns here instead of reaching SetRotation.
    if (!(length > 1e-5f))
        return;
    Matrix3f m;
    // The arc needs a unit direction, hence the division: (0, 5, 0) has length 5 and becomes (0,
    // 1, 0), giving a quarter turn from +z to +y. The up vector plays no part in this branch.
    FromToRotationMatrix(Vector3f::zAxis, forward / length, m);
    // SetRotation takes a quaternion, so the matrix is only an intermediate step; this overwrites
    // whatever the refused look rotation left in the variable.
    MatrixToQuaternion(m, rotation);
    transform->SetRotation(rotation);
}

template <void (Transform::*Turn)(const Vector3f&, float)>
void RotateAbout(MonoObject* self, const Vector3f* axis, float radians)
{
    // The angle is handed on in radians without conversion, so a quarter turn has to arrive as
    // about 1.5708, not 90. The space of the axis depends on which Transform operation the table
    // row selects.
    if (Transform* transform = Self(self))
        (transform->*Turn)(*axis, radians);
}

// ---- Hierarchy -----------------------------------------------------------------------------------------
MonoObject* GetParent(MonoObject* self)
{
    Transform* transform = Self(self);
    return transform != nullptr ? GetManagedWrapper(transform->GetParent()) : nullptr;
}

// A null or destroyed parent makes this a root; the object model refuses an
// own descendant silently.
void SetParent(MonoObject* self, MonoObject* parent)
{
    // The parent goes through the Try form because null is a valid argument here and must not
    // raise, whereas a null receiver still does.
    if (Transform* transform = Self(self))
        transform->SetParent(TryGetNativeFromManaged<Transform>(parent), kWorldPositionStays);
}

MonoObject* GetRoot(MonoObject* self)
{
    Transform* transform = Self(self);
    // GetRoot returns a reference, so a resolved receiver always has a root to wrap; the null
    // result is left for a refused one.
    return transform != nullptr ? GetManagedWrapper(&transform->GetRoot()) : nullptr;
}

// Two table rows, get_childCount and GetChildCount, share this function, so a change here reaches
// both script names.
int GetChildCount(MonoObject* self)
{
    Transform* transform = Self(self);
    return transform != nullptr ? transform->GetChildrenCount() : 0;
}

MonoObject* GetChild(MonoObject* self, int index)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return nullptr;
    // Both ends are checked because the index comes straight from script: with three children 0 to
    // 2 pass, while -1 and 3 raise and never reach GetChildPtr.
    if (index < 0 || index >= transform->GetChildrenCount())
    {
        RaiseOvanaException("Transform child out of bounds");
        return nullptr;
    }
    return GetManagedWrapper(transform->GetChildPtr(index));
}

// One attempt per child, in the current order; a refused child stays.
void DetachChildren(MonoObject* self)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return;
    // Detaching changes the child list, so the pointers are copied first. Walking the live list by
    // index would skip entries: with A, B and C, removing A moves B to index 0, and index 1 then
    // gives C. A fixed list also ends when a child is refused, which looping until the count is 0
    // would not.
    std::vector<Transform*> children;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        children.push_back(transform->GetChildPtr(i));
    for (Transform* child : children)
    {
        if (child != nullptr)
            child->SetParent(nullptr, kWorldPositionStays);
    }
}

MonoObject* Find(MonoObject* self, MonoString* path)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return nullptr;
    // The UTF-8 copy is held in a named local so that the pointer from c_str stays valid for the
    // whole search.
    const std::string utf8 = ScriptingStringToUTF8(path);
    return GetManagedWrapper(Transform::FindRelativeTransformWithPath(*transform, utf8.c_str()));
}

// A null or destroyed parent raises like the receiver.
MonoBoolean IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return false;
    // Resolved only after the receiver has passed, so one call raises at most one of the two
    // null-reference exceptions. The raising form is used since, unlike in SetParent, a null
    // parent has no meaning here.
    Transform* ancestor = GetNativeFromManaged<Transform>(parent);
    return ancestor != nullptr && IsChildOrSameTransform(*transform, *ancestor);
}

// ---- The table -----------------------------------------------------------------------------------------
const InternalCallEntry kTransformCalls[] = {
    {"OvanaEngine.Transform::INTERNAL_get_position", InternalCall(&Get<Vector3f, &Transform::GetPosition>)},
    {"OvanaEngine.Transform::INTERNAL_set_position", InternalCall(&Set<Vector3f, &Transform::SetPosition>)},
    {"OvanaEngine.Transform::INTERNAL_get_localPosition",
     InternalCall(&GetField<Vector3f, &Transform::GetLocalPosition>)},
    {"OvanaEngine.Transform::INTERNAL_set_localPosition", InternalCall(&Set<Vector3f, &Transform::SetLocalPosition>)},
    {"OvanaEngine.Transform::INTERNAL_get_rotation", InternalCall(&Get<Quaternionf, &Transform::GetRotation>)},
    {"OvanaEngine.Transform::INTERNAL_set_rotation", InternalCall(&Set<Quaternionf, &Transform::SetRotation>)},
    {"OvanaEngine.Transform::INTERNAL_get_localRotation",
     InternalCall(&GetField<Quaternionf, &Transform::GetLocalRotation>)},
    {"OvanaEngine.Transform::INTERNAL_set_localRotation",
     InternalCall(&Set<Quaternionf, &Transform::SetLocalRotation>)},
    {"OvanaEngine.Transform::INTERNAL_get_localEulerAngles",
     InternalCall(&Get<Vector3f, &Transform::GetLocalEulerAngles>)},
    {"OvanaEngine.Transform::INTERNAL_set_localEulerAngles",
     InternalCall(&Set<Vector3f, &Transform::SetLocalEulerAngles>)},
    {"OvanaEngine.Transform::INTERNAL_get_localScale", InternalCall(&GetField<Vector3f, &Transform::GetLocalScale>)},
    {"OvanaEngine.Transform::INTERNAL_set_localScale", InternalCall(&Set<Vector3f, &Transform::SetLocalScale>)},
    {"OvanaEngine.Transform::INTERNAL_get_lossyScale", InternalCall(&Get<Vector3f, &Transform::GetWorldScaleLossy>)},
    {"OvanaEngine.Transform::INTERNAL_get_localToWorldMatrix",
     InternalCall(&Get<Matrix4x4f, &Transform::GetLocalToWorldMatrix>)},
    {"OvanaEngine.Transform::INTERNAL_get_worldToLocalMatrix",
     InternalCall(&Get<Matrix4x4f, &Transform::GetWorldToLocalMatrix>)},
    {"OvanaEngine.Transform::INTERNAL_CALL_TransformPoint", InternalCall(&ConvertVector<&Transform::TransformPoint>)},
    {"OvanaEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
     InternalCall(&ConvertVector<&Transform::InverseTransformPoint>)},
    {"OvanaEngine.Transform::INTERNAL_CALL_TransformDirection",
     InternalCall(&ConvertVector<&Transform::TransformDirection>)},
    {"OvanaEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
     InternalCall(&ConvertVector<&Transform::InverseTransformDirection>)},
    {"OvanaEngine.Transform::INTERNAL_CALL_LookAt", InternalCall(&LookAt)},
    {"OvanaEngine.Transform::INTERNAL_CALL_RotateAround", InternalCall(&RotateAbout<&Transform::RotateAround>)},
    {"OvanaEngine.Transform::INTERNAL_CALL_RotateAroundLocal",
     InternalCall(&RotateAbout<&Transform::RotateAroundLocal>)},
    {"OvanaEngine.Transform::get_parent", InternalCall(&GetParent)},
    {"OvanaEngine.Transform::set_parent", InternalCall(&SetParent)},
    {"OvanaEngine.Transform::get_root", InternalCall(&GetRoot)},
    {"OvanaEngine.Transform::get_childCount", InternalCall(&GetChildCount)},
    {"OvanaEngine.Transform::GetChildCount", InternalCall(&GetChildCount)},
    {"OvanaEngine.Transform::GetChild", InternalCall(&GetChild)},
    {"OvanaEngine.Transform::DetachChildren", InternalCall(&DetachChildren)},
    {"OvanaEngine.Transform::Find", InternalCall(&Find)},
    {"OvanaEngine.Transform::IsChildOf", InternalCall(&IsChildOf)},
};
}

// Has external linkage through an extern declaration seen earlier; the registration list refers to
// this record by address.
const InternalCallFamily kTransformInternalCalls = MakeInternalCallFamily("OvanaEngine.Transform", kTransformCalls);
