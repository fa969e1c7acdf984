// The physics families: ray casts against the main scene (OvanaEngine.Physics),
// the collider's switch, trigger flag and body (OvanaEngine.Collider), the box collider's
// centre and size (OvanaEngine.BoxCollider) and the explosion force
// (OvanaEngine.Rigidbody).
//
// Sections: ray casts; colliders; rigidbodies; the tables.

#include <cmath>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/PhysicsBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingRaycastHit.h"

namespace
{
// ---- Ray casts --------------------------------------------------------------------------------------
const float kShortestDirection = 1e-5f;

// False (no cast) for a direction of about no length.
bool MakeRay(const Vector3f& origin, const Vector3f& direction, Ray& ray)
{
    // The length serves both the rejection test and the division below, so the square root is
    // taken once.
    const float length = Magnitude(direction);
    // Written as a negated "greater than" so that a NaN length is refused too: a comparison with
    // NaN is false, and the negation turns that into a return. On refusal the caller's ray is left
    // as it was.
    if (!(length > kShortestDirection))
        return false;
    // With a unit direction, distances along the ray are in scene units whatever length the script
    // passed: (0, 0, 5) has length 5 and becomes (0, 0, 1).
    ray = Ray(origin, direction / length);
    return true;
}

// The record may sit on the managed heap (a field, an array element): its
// reference is stored through the collector's barrier.
MonoBoolean Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                         ScriptingRaycastHit* hit, float distance, int layerMask)
{
    // Cleared before the first early return, so a miss never leaves the collider of an earlier
    // cast in a reused record. The other fields keep their old values on a miss and mean something
    // only when the call returns true.
    mono_gc_wbarrier_generic_store(&hit->collider, nullptr);
    Ray ray;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!MakeRay(*origin, *direction, ray) || manager == nullptr)
        return false;
    // The result goes into a native record first; the script's record is filled only after a hit
    // is certain.
    RaycastHit found;
    // The cast to unsigned keeps the mask's bits: -1 from a script becomes 0xFFFFFFFF, with every
    // layer bit set.
    if (!manager->Raycast(ray, distance, found, std::uint32_t(layerMask)))
        return false;
    // This and the next four stores are plain values, not references, so they need no barrier.
    hit->point = found.point;
    hit->normal = found.normal;
    hit->faceID = std::int32_t(found.faceID);
    hit->distance = found.distance;
    hit->uv = Vector2f(found.barycentricU, found.barycentricV);
    mono_gc_wbarrier_generic_store(&hit->collider, GetManagedWrapper(found.collider));
    return true;
}

// The yes-or-no form of the cast above: it has the same refusals and mask conversion, but no
// record to clear or fill.
MonoBoolean Physics_CUSTOM_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction,
                                                             float distance, int layerMask)
{
    Ray ray;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!MakeRay(*origin, *direction, ray) || manager == nullptr)
        return false;
    return manager->RaycastTest(ray, distance, std::uint32_t(layerMask));
}

// ---- Colliders ---------------------------------------------------------------------------------------
MonoBoolean Collider_get_enabled(MonoObject* self)
{
    Collider* collider = GetNativeFromManaged<Collider>(self);
    // A collider without a native object reads as disabled; the null test must come first, as it
    // guards the call after it.
    return collider != nullptr && collider->GetEnabled();
}

void Collider_set_enabled(MonoObject* self, MonoBoolean enabled)
{
    if (Collider* collider = GetNativeFromManaged<Collider>(self))
        collider->SetEnabled(enabled != 0);
}

MonoBoolean Collider_get_isTrigger(MonoObject* self)
{
    Collider* collider = GetNativeFromManaged<Collider>(self);
    return collider != nullptr && collider->GetIsTrigger();
}

MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    Collider* collider = GetNativeFromManaged<Collider>(self);
    // Scripts get the body's managed wrapper, not the native pointer; null comes back when the
    // collider itself has no native object.
    return collider != nullptr ? GetManagedWrapper(collider->GetRigidbody()) : nullptr;
}

// The vector is returned through the pointer. Without a native box nothing is written, so the
// caller's variable keeps what it held.
void BoxCollider_CUSTOM_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* box = GetNativeFromManaged<BoxCollider>(self))
        *value = box->GetCenter();
}

void BoxCollider_CUSTOM_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* box = GetNativeFromManaged<BoxCollider>(self))
        box->SetCenter(*value);
}

void BoxCollider_CUSTOM_INTERNAL_get_size(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* box = GetNativeFromManaged<BoxCollider>(self))
        *value = box->GetSize();
}

void BoxCollider_CUSTOM_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    // The size is handed on as given, with no range check at this level.
    if (BoxCollider* box = GetNativeFromManaged<BoxCollider>(self))
        box->SetSize(*value);
}

// ---- Rigidbodies ---------------------------------------------------------------------------------------
void Rigidbody_CUSTOM_INTERNAL_CALL_AddExplosionForce(MonoObject* self, float force, const Vector3f* position,
                                                     float radius, float upwardsModifier, int mode)
{
    // The position is read only once a body is found; the mode goes on as the script's plain
    // integer, unchecked here.
    if (Rigidbody* body = GetNativeFromManaged<Rigidbody>(self))
        body->AddExplosionForce(force, *position, radius, upwardsModifier, mode);
}

// ---- The tables ----------------------------------------------------------------------------------------
const InternalCallEntry kBoxColliderCalls[] = {
    {"OvanaEngine.BoxCollider::INTERNAL_get_center", InternalCall(&BoxCollider_CUSTOM_INTERNAL_get_center)},
    {"OvanaEngine.BoxCollider::INTERNAL_set_center", InternalCall(&BoxCollider_CUSTOM_INTERNAL_set_center)},
    {"OvanaEngine.BoxCollider::INTERNAL_get_size", InternalCall(&BoxCollider_CUSTOM_INTERNAL_get_size)},
    {"OvanaEngine.BoxCollider::INTERNAL_set_size", InternalCall(&BoxCollider_CUSTOM_INTERNAL_set_size)},
};
// Mono finds an internal call by its name and does not compare signatures, so the text and the C++
// parameter list must both agree with the managed declaration.
const InternalCallEntry kColliderCalls[] = {
    {"OvanaEngine.Collider::get_enabled", InternalCall(&Collider_get_enabled)},
    {"OvanaEngine.Collider::set_enabled", InternalCall(&Collider_set_enabled)},
    {"OvanaEngine.Collider::get_attachedRigidbody", InternalCall(&Collider_get_attachedRigidbody)},
    // Beyond the three the player binds: scripts read whether a collider is a trigger.
    {"OvanaEngine.Collider::get_isTrigger", InternalCall(&Collider_get_isTrigger)},
};
const InternalCallEntry kRigidbodyCalls[] = {
    {"OvanaEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce",
     InternalCall(&Rigidbody_CUSTOM_INTERNAL_CALL_AddExplosionForce)},
};
// These two are static in the script class, which is why their functions take no self object.
const InternalCallEntry kPhysicsCalls[] = {
    {"OvanaEngine.Physics::INTERNAL_CALL_Internal_Raycast",
     InternalCall(&Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast)},
    {"OvanaEngine.Physics::INTERNAL_CALL_Internal_RaycastTest",
     InternalCall(&Physics_CUSTOM_INTERNAL_CALL_Internal_RaycastTest)},
};
} // namespace

// The families come after the tables they are built from, since objects in one source file are
// initialised in order of definition. A namespace-level const is also private to its source file
// unless declared extern beforehand.
const InternalCallFamily kBoxColliderInternalCalls = MakeInternalCallFamily("OvanaEngine.BoxCollider", kBoxColliderCalls);
const InternalCallFamily kColliderInternalCalls = MakeInternalCallFamily("OvanaEngine.Collider", kColliderCalls);
const InternalCallFamily kRigidbodyInternalCalls = MakeInternalCallFamily("OvanaEngine.Rigidbody", kRigidbodyCalls);
const InternalCallFamily kPhysicsInternalCalls = MakeInternalCallFamily("OvanaEngine.Physics", kPhysicsCalls);
