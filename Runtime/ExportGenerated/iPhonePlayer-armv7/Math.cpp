// The math family (OvanaEngine.Vector3, OvanaEngine.Quaternion,
// OvanaEngine.Matrix4x4, all static): the few value-type members that are
// not computed in managed code. Value types come in by pointer and go back by
// value, which the runtime passes in the platform's own convention.
//
// Sections: the operations; the internal calls; the table.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Math.h"

#include <cmath>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The operations --------------------------------------------------------------------------------
namespace
{
// Holds a script's blend factor inside [0, 1] for the two interpolations below: 1.7 becomes 1 and
// -0.2 becomes 0. A NaN fails both comparisons and comes back unchanged.
float Clamp01(float t)
{
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 1.0f;
    return t;
}
}

Vector3f ScriptVector3Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    return Vector3Slerp(a, b, Clamp01(t));
}

Quaternionf ScriptQuaternionInverse(const Quaternionf& q)
{
    return Inverse(q);
}

Quaternionf ScriptQuaternionLerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    t = Clamp01(t);
    // q and -q are the same rotation, so a negative dot product means b lies on the far side and
    // its negation gives the shorter way. For a = (0, 0, 0, 1), b = (0, 0, 0, -1) and t = 0.5 the
    // flip makes side equal to a and the blend stays at a; unflipped, the midpoint would be all
    // zeros and have no direction.
    const Quaternionf side = Dot(a, b) < 0.0f ? -b : b;
    const Quaternionf r = a + (side - a) * t;
    return r / Magnitude(r);
}

// Tries three answers in turn: the library's rotation from forward and up, then a rotation built
// from forward alone, then the identity with a log line.
Quaternionf ScriptLookRotation(const Vector3f& forward, const Vector3f& up)
{
    Quaternionf q = Quaternionf::identity();
    if (LookRotationToQuaternion(forward, up, q))
        return q;
    const float length = Magnitude(forward);
    if (length > 1e-5f)
    {
        // Here the pair gave no rotation but forward is long enough to have a direction, so up is
        // ignored and the z axis is simply turned onto it. Forward is divided by its length first:
        // (0, 0, 5) goes in as (0, 0, 1).
        Matrix3f m;
        FromToRotationMatrix(Vector3f::zAxis, forward / length, m);
        MatrixToQuaternion(m, q);
        return q;
    }
    LogStringMode("Look rotation viewing vector is zero", kLogModeLog);
    return Quaternionf::identity();
}

Quaternionf ScriptAngleAxis(float angle, const Vector3f& axis)
{
    const float length = Magnitude(axis);
    // Written as a negated comparison so that a NaN length also ends in the identity instead of
    // reaching the division below.
    if (!(length > 1e-6f))
        return Quaternionf::identity();
    // Single precision, in this order.
    const float halfAngle = angle / 360.0f * 2.0f * 3.1415927f * 0.5f;
    // Dividing by the length here normalises the axis without a separate step. For 90 degrees
    // about (0, 2, 0), halfAngle is about 0.785, s is 0.707 / 2 = 0.354, and the y component comes
    // out as 0.707.
    const float s = std::sin(halfAngle) / length;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
}

Vector3f ScriptQuaternionToEulerRad(const Quaternionf& q)
{
    const float length = Magnitude(q);
    // The Euler conversion is given a unit quaternion, so scale does not affect the angles: (0, 0,
    // 0, 2) is converted as (0, 0, 0, 1).
    const Quaternionf unit = length < 1e-5f ? Quaternionf::identity() : q / length;
    Vector3f euler;
    QuaternionToEuler(unit, euler);
    return euler;
}

// ---- The internal calls ------------------------------------------------------------------------------
namespace
{
Vector3f Vector3_INTERNAL_CALL_Slerp(const Vector3f* a, const Vector3f* b, float t)
{
    return ScriptVector3Slerp(*a, *b, t);
}

// Goes straight to the math library; unlike Slerp, neither limit is clamped on the way.
Vector3f Vector3_INTERNAL_CALL_RotateTowards(const Vector3f* current, const Vector3f* target, float maxRadiansDelta,
                                             float maxMagnitudeDelta)
{
    return Vector3RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

Quaternionf Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* q)
{
    return ScriptQuaternionInverse(*q);
}

Quaternionf Quaternion_INTERNAL_CALL_Lerp(const Quaternionf* a, const Quaternionf* b, float t)
{
    return ScriptQuaternionLerp(*a, *b, t);
}

Quaternionf Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up)
{
    return ScriptLookRotation(*forward, *up);
}

Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    return ScriptAngleAxis(angle, *axis);
}

Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* q)
{
    return ScriptQuaternionToEulerRad(*q);
}

Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    return m;
}

// ---- The table ------------------------------------------------------------------------------------
const InternalCallEntry kVector3Calls[] = {
    {"OvanaEngine.Vector3::INTERNAL_CALL_Slerp", InternalCall(&Vector3_INTERNAL_CALL_Slerp)},
    {"OvanaEngine.Vector3::INTERNAL_CALL_RotateTowards", InternalCall(&Vector3_INTERNAL_CALL_RotateTowards)},
};

// The cast in InternalCall drops the function's type, so the compiler cannot check a record
// against the managed declaration. A change to parameters or return type has to be made on both
// sides.
const InternalCallEntry kQuaternionCalls[] = {
    {"OvanaEngine.Quaternion::INTERNAL_CALL_Inverse", InternalCall(&Quaternion_INTERNAL_CALL_Inverse)},
    {"OvanaEngine.Quaternion::INTERNAL_CALL_Lerp", InternalCall(&Quaternion_INTERNAL_CALL_Lerp)},
    {"OvanaEngine.Quaternion::INTERNAL_CALL_LookRotation", InternalCall(&Quaternion_INTERNAL_CALL_LookRotation)},
    {"OvanaEngine.Quaternion::INTERNAL_CALL_FromToRotation", InternalCall(&Quaternion_INTERNAL_CALL_FromToRotation)},
    {"OvanaEngine.Quaternion::INTERNAL_CALL_AngleAxis", InternalCall(&Quaternion_INTERNAL_CALL_AngleAxis)},
    {"OvanaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
     InternalCall(&Quaternion_INTERNAL_CALL_Internal_FromEulerRad)},
    {"OvanaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
     InternalCall(&Quaternion_INTERNAL_CALL_Internal_ToEulerRad)},
};

const InternalCallEntry kMatrix4x4Calls[] = {
    {"OvanaEngine.Matrix4x4::INTERNAL_CALL_TRS", InternalCall(&Matrix4x4_INTERNAL_CALL_TRS)},
};
}

// The entry count is deduced from the array, so a new record needs no other edit here.
// ObjectBindings.h declares these three extern, which gives the const objects the external linkage
// that the module's list relies on.
const InternalCallFamily kVector3InternalCalls = MakeInternalCallFamily("OvanaEngine.Vector3", kVector3Calls);
const InternalCallFamily kQuaternionInternalCalls = MakeInternalCallFamily("OvanaEngine.Quaternion", kQuaternionCalls);
const InternalCallFamily kMatrix4x4InternalCalls = MakeInternalCallFamily("OvanaEngine.Matrix4x4", kMatrix4x4Calls);
