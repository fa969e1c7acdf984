#pragma once
// Rotation conversions and interpolation: quaternions, rotation matrices,
// Euler angles, look and from-to rotations, spherical interpolation.
//
// Euler angles are radians with R = Ry(y) x Rx(x) x Rz(z) (about Z first, then
// X, then Y, axes fixed) and come out in [0, 2pi).

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// ---- Quaternions and matrices -------------------------------------------------
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3f& m);
// Translation 0 and bottom row 0, 0, 0, 1.
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& m);
// m must be a rotation; the result is normalised.
void MatrixToQuaternion(const Matrix3f& m, Quaternionf& q);

// ---- Euler angles -------------------------------------------------------------
Quaternionf EulerToQuaternion(const Vector3f& euler);
// False in the two gimbal cases (x = pi/2 or 3pi/2), where z is 0.
bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler);
bool MatrixToEuler(const Matrix3f& m, Vector3f& euler);

// ---- Look and from-to rotations ------------------------------------------------
// False for a short view or a view parallel to up (the output becomes the
// identity), and for a result that is not orthonormal (the output is kept).
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3f& m);
// False, output kept, whenever LookRotationToMatrix fails.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& q);
// Both directions must have length 1.
void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3f& m);
// Any lengths; a direction shorter than 1e-5 gives the identity.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);

// ---- Interpolation ----------------------------------------------------------------
// Along the shorter arc; near-parallel inputs (dot >= 0.95) blend linearly.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t);
// Interpolates direction by angle and length linearly.
Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t);
Vector3f Vector3RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians,
                              float maxMagnitudeDelta);
