// Sections: quaternions and matrices; Euler angles; look and from-to
// rotations; interpolation.

#include "Runtime/Math/Rotation.h"

#include <cmath>

#include "Runtime/Math/FloatConstants.h"

// ---- Quaternions and matrices -------------------------------------------------
namespace
{
// Fills the 3x3 rotation of q through an accessor so the 3x3 and 4x4 forms
// share one formula.
template <class Matrix>
void WriteQuaternionRotation(const Quaternionf& q, Matrix& m)
{
    // Same matrix as in RotateVectorByQuat, so the two must change together. It is a pure rotation
    // only for a unit q.
    float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    float wx = q.w * x, wy = q.w * y, wz = q.w * z;

    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;

    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;

    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
}
} // namespace

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3f& m)
{
    WriteQuaternionRotation(q, m);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& m)
{
    // The identity has to come first: it supplies the translation and bottom row, and the rotation
    // then overwrites the upper 3x3 part.
    m.SetIdentity();
    WriteQuaternionRotation(q, m);
}

void MatrixToQuaternion(const Matrix3f& m, Quaternionf& q)
{
    // For a rotation the trace is 4w² - 1, so a positive trace means |w| is above 0.5 and the
    // division by s below is well conditioned.
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // s is 2w here. The identity has trace 3, so s = 2 and w = 1, and the differences of
        // mirrored elements give x, y, z = 0.
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // With w small, the largest of x, y, z is solved first, found from the largest diagonal
        // element, so that s stays well above 0. j and k follow i in cyclic order, which keeps the
        // signs right. A half turn about y has diagonal (-1, 1, -1): i = 1, s = 2, y = 1 and the
        // rest 0.
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];

        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float* v = &q.x;
        v[i] = 0.5f * s;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        v[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        v[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    // Takes out the rounding error that the matrix elements brought in.
    q = Normalize(q);
}

// ---- Euler angles -------------------------------------------------------------
Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    // Half angles, because a quaternion stores the sine and cosine of half its rotation angle.
    float cx = std::cos(euler.x * 0.5f), sx = std::sin(euler.x * 0.5f);
    float cy = std::cos(euler.y * 0.5f), sy = std::sin(euler.y * 0.5f);
    float cz = std::cos(euler.z * 0.5f), sz = std::sin(euler.z * 0.5f);
    Quaternionf qx(sx, 0.0f, 0.0f, cx);
    Quaternionf qy(0.0f, sy, 0.0f, cy);
    Quaternionf qz(0.0f, 0.0f, sz, cz);
    return (qy * qx) * qz;
}

namespace
{
// Brings an angle from atan2 or asin into [0, 2pi), within a small tolerance.
float MakeAnglePositive(float angle)
{
    // The tolerance keeps rounding noise around 0 from jumping to almost 2pi: -0.00005 stays as it
    // is, while -pi/2 becomes 3pi/2.
    const float kTolerance = 0.0001f;
    if (angle < -kTolerance)
        angle += kTwoPI;
    else if (angle > 6.2830853f) // 2pi - tolerance
        angle -= kTwoPI;
    return angle;
}
} // namespace

bool MatrixToEuler(const Matrix3f& m, Vector3f& euler)
{
    // In this rotation order element (1, 2) is -sin(x). Beyond 0.999 in size, x is within about
    // 2.6 degrees of vertical, where cos(x) is too small to separate y from z.
    float m12 = m.Get(1, 2);
    if (m12 < 0.999f)
    {
        if (m12 > -0.999f)
        {
            euler.x = MakeAnglePositive(std::asin(-m12));
            // Both arguments carry the same factor cos(x), which is positive for an x from asin,
            // so it cancels out of the angle. The line for z relies on the same.
            euler.y = MakeAnglePositive(std::atan2(m.Get(0, 2), m.Get(2, 2)));
            euler.z = MakeAnglePositive(std::atan2(m.Get(1, 0), m.Get(1, 1)));
            return true;
        }
        // Gimbal lock looking straight down the y axis one way...
        euler.x = kHalfPI;
        // At x = pi/2 the matrix depends only on y - z, so z is set to 0 and y takes the whole
        // difference.
        euler.y = MakeAnglePositive(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        euler.z = 0.0f;
        return false;
    }
    // ...and the other way.
    euler.x = kPI * 1.5f;
    // At x = 3pi/2 it depends on y + z instead, hence the changed sign.
    euler.y = MakeAnglePositive(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    euler.z = 0.0f;
    return false;
}

bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler)
{
    euler = Vector3f(0.0f, 0.0f, 0.0f);
    Matrix3f m;
    QuaternionToMatrix3x3(q, m);
    return MatrixToEuler(m, euler);
}

// ---- Look and from-to rotations ------------------------------------------------
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3f& m)
{
    float viewLength = Magnitude(view);
    if (viewLength < 1e-5f)
    {
        m.SetIdentity();
        return false;
    }
    Vector3f zAxis = view / viewLength;
    // up only hints at the roll and need be neither unit length nor perpendicular to view, as
    // yAxis is rebuilt from the other two. View (0, 0, 1) with up (0, 1, 0) gives xAxis (1, 0, 0).
    // A zero up also ends in the short-axis case below.
    Vector3f xAxis = Cross(up, zAxis);
    float xLength = Magnitude(xAxis);
    if (xLength < 1e-5f)
    {
        m.SetIdentity();
        return false;
    }
    xAxis /= xLength;
    Vector3f yAxis = Cross(zAxis, xAxis);
    if (std::fabs(SqrMagnitude(yAxis) - 1.0f) >= 1e-6f)
        return false;

    m.SetColumn(0, xAxis);
    m.SetColumn(1, yAxis);
    m.SetColumn(2, zAxis);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& q)
{
    Matrix3f m;
    // The identity written on failure lands in the local m, which is how q keeps its old value.
    if (!LookRotationToMatrix(view, up, m))
        return false;
    MatrixToQuaternion(m, q);
    return true;
}

void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3f& m)
{
    const double kParallel = 0.999999;
    float rows[3][3];
    float e = Dot(from, to);
    // Near-parallel directions leave almost no cross product, and h below would divide by its
    // square.
    if (double(e) > kParallel)
    {
        m.SetIdentity();
        return;
    }
    if (double(e) < -kParallel)
    {
        // Opposite directions: a half turn about an axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // The first candidate is from crossed with the x axis and vanishes when from lies along x;
        // the second, from crossed with y, is then long enough.
        if (double(Dot(left, left)) < 1e-6)
            left = Vector3f(-from.z, 0.0f, from.x);
        left = Normalize(left);
        // The matrix below sends from to -from and left to -left and keeps up, so up is the axis
        // of the half turn.
        Vector3f up = Cross(left, from);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rows[i][j] = -from[i] * from[j] + up[i] * up[j] - left[i] * left[j];
    }
    else
    {
        Vector3f v = Cross(from, to);
        // For unit inputs Dot(v, v) is 1 - e², so h equals 1 / (1 + e). From x to y: v = (0, 0,
        // 1), e = 0, h = 1, and the rows form a quarter turn about z.
        float h = (1.0f - e) / Dot(v, v);
        float hvx = h * v.x, hvy = h * v.y, hvz = h * v.z;
        float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvy * v.z;
        rows[0][0] = e + hvx * v.x;
        rows[0][1] = hvxy - v.z;
        rows[0][2] = hvxz + v.y;
        rows[1][0] = hvxy + v.z;
        rows[1][1] = e + hvy * v.y;
        rows[1][2] = hvyz - v.x;
        rows[2][0] = hvxz - v.y;
        rows[2][1] = hvyz + v.x;
        rows[2][2] = e + hvz * v.z;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.Get(i, j) = rows[i][j];
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < 1e-5f || toLength < 1e-5f)
        return Quaternionf::identity();
    Matrix3f m;
    // Dividing by the lengths meets the unit-length precondition; the check above keeps those
    // divisors away from 0.
    FromToRotationMatrix(from / fromLength, to / toLength, m);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

// ---- Interpolation ----------------------------------------------------------------
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float d = Dot(q1, q2);
    // q and -q are the same rotation, so flipping one input changes the path and not the end
    // orientation.
    if (d < 0.0f)
    {
        q2 = -q2;
        d = -d;
    }
    // Below 0.95 sinAngle is above 0.31, so the divisions are well conditioned. The result has
    // unit length only if both inputs do.
    if (d < 0.95f)
    {
        float angle = std::acos(d);
        float s1 = std::sin((1.0f - t) * angle);
        float s2 = std::sin(t * angle);
        float sinAngle = std::sin(angle);
        return Quaternionf((q1.x * s1 + q2.x * s2) / sinAngle, (q1.y * s1 + q2.y * s2) / sinAngle,
                           (q1.z * s1 + q2.z * s2) / sinAngle, (q1.w * s1 + q2.w * s2) / sinAngle);
    }
    // Close together: acos loses precision, and the linear blend is as good.
    return Normalize(q1 + (q2 - q1) * t);
}

namespace
{
Vector3f RotateAboutAxis(const Vector3f& v, const Vector3f& axis, float angle)
{
    Matrix3f m;
    m.SetAxisAngle(axis, angle);
    return m.MultiplyVector3(v);
}
} // namespace

Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    float la = Magnitude(a);
    float lb = Magnitude(b);
    // A vector this short has no usable direction to turn.
    if (la < 1e-5f || lb < 1e-5f)
        return a * (1.0f - t) + b * t;

    float length = la * (1.0f - t) + lb * t;
    float d = Dot(a, b) / (la * lb);
    // Nearly parallel vectors give no reliable axis, and rounding could push d past 1, where acos
    // returns NaN.
    if (d > 0.99999f)
        return a * (1.0f - t) + b * t;

    Vector3f direction = a / la;
    // Opposite vectors have no unique plane between them, so a perpendicular picks one and t
    // divides the half turn.
    if (d < -0.99999f)
        return RotateAboutAxis(direction, OrthoNormalVector(direction), kPI * t) * length;

    // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5 the turn is 45 degrees and the length 3.
    Vector3f axis = Normalize(Cross(a, b));
    return RotateAboutAxis(direction, axis, std::acos(d) * t) * length;
}

Vector3f Vector3RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians,
                              float maxMagnitudeDelta)
{
    float lc = Magnitude(current);
    float lt = Magnitude(target);
    if (lc > 1e-5f && lt > 1e-5f)
    {
        Vector3f dc = current / lc;
        Vector3f dt = target / lt;
        float d = Dot(dc, dt);
        if (d <= 0.99999f)
        {
            // Length moves separately from direction and stops at the target's: from 2 towards 5
            // with a delta of 1 it becomes 3.
            float newLength = lt > lc ? lc + std::fmin(lt - lc, maxMagnitudeDelta)
                                      : lc - std::fmin(lc - lt, maxMagnitudeDelta);
            if (d < -0.99999f)
                return RotateAboutAxis(dc, OrthoNormalVector(dc), maxRadians) * newLength;
            // Capped by the remaining angle so the turn cannot pass the target.
            float angle = std::fmin(std::acos(d), maxRadians);
            Vector3f axis = Normalize(Cross(dc, dt));
            return RotateAboutAxis(dc, axis, angle) * newLength;
        }
    }
    // Reached when either vector is too short to have a direction, or when the two already point
    // the same way and mainly the length is left to change.
    return MoveTowards(current, target, maxMagnitudeDelta);
}
