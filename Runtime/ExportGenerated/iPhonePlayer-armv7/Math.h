#pragma once
// The math family's operations that are the bindings' own rather than the
// math library's: what the script value types get back from
// OvanaEngine.Vector3, OvanaEngine.Quaternion and OvanaEngine.Matrix4x4.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// t clamped to [0, 1], then the math library's Vector3Slerp.
Vector3f ScriptVector3Slerp(const Vector3f& a, const Vector3f& b, float t);
// (-x, -y, -z, w), not normalised.
Quaternionf ScriptQuaternionInverse(const Quaternionf& q);
// t clamped, b flipped onto a's side, blended componentwise and divided by
// the length with no guard against zero.
Quaternionf ScriptQuaternionLerp(const Quaternionf& a, const Quaternionf& b, float t);
// The identity, and "Look rotation viewing vector is zero" logged, for a
// forward shorter than 1e-5.
Quaternionf ScriptLookRotation(const Vector3f& forward, const Vector3f& up);
// Angle in degrees about an axis of any length; the identity for a zero axis.
Quaternionf ScriptAngleAxis(float angle, const Vector3f& axis);
// Radians, of q normalised (the identity when shorter than 1e-5).
Vector3f ScriptQuaternionToEulerRad(const Quaternionf& q);
