/*
 * These tests pin down the conventions of the rotation code: Euler angles in radians, quaternions
 * as (x, y, z, w), and 3x3 matrices. Most cases convert a value one way, then compare it with a
 * known answer or with the result of a second route, such as a matrix and a quaternion turning the
 * same vector. The two ExpectNear overloads do the component-wise comparison within a tolerance.
 * The remaining checks cover what happens at the edges: gimbal angles, zero-length or parallel
 * vectors, opposite directions, and steps that would overshoot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"

namespace
{
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The comparison is by component, so q and -q count as different here although they are the same
// rotation. Callers must settle the sign first.
void ExpectNear(const Quaternionf& actual, const Quaternionf& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}
} // namespace

TEST(Rotation, QuaternionMatrixRoundTrip)
{
    // The last three entries are half turns about one axis. There w is cos(pi/2), about 0, and the
    // matrix trace is -1, so the conversion back cannot take its scale from w.
    const Vector3f eulers[] = {Vector3f(0.1f, 0.2f, 0.3f), Vector3f(3.0f, 0.1f, -2.0f), Vector3f(0, kPI, 0),
                               Vector3f(kPI, 0, 0), Vector3f(0, 0, kPI)};
    for (const Vector3f& e : eulers)
    {
        Quaternionf q = EulerToQuaternion(e), back;
        Matrix3f m;
        QuaternionToMatrix3x3(q, m);
        MatrixToQuaternion(m, back);
        // A matrix holds no quaternion sign, so the conversion back may return either of the two.
        // Flipping when the dot product is negative makes the components comparable.
        if (Dot(q, back) < 0)
            back = -back;
        ExpectNear(back, q, 1e-5f);

        // The matrix rotates vectors as the quaternion does.
        Vector3f v(0.3f, -1.2f, 2.0f);
        ExpectNear(m.MultiplyVector3(v), RotateVectorByQuat(q, v), 1e-5f);
    }
}

TEST(Rotation, EulerOrderIsYThenXThenZ)
{
    Vector3f e(0.4f, 0.7f, -0.9f);
    Matrix3f rx, ry, rz, m;
    rx.SetAxisAngle(Vector3f(1, 0, 0), e.x);
    ry.SetAxisAngle(Vector3f(0, 1, 0), e.y);
    rz.SetAxisAngle(Vector3f(0, 0, 1), e.z);
    // Matrix products do not commute, so the sequence ry, rx, rz is the thing under test. Swapping
    // two of the calls would describe another Euler convention.
    Matrix3f expected = ry;
    expected.MultiplyInPlace(rx);
    expected.MultiplyInPlace(rz);
    QuaternionToMatrix3x3(EulerToQuaternion(e), m);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
}

TEST(Rotation, EulerRoundTripAndRange)
{
    // ok is the expected return value of QuaternionToEuler. It is false for the gimbal cases, yet
    // out is still compared for them, so the angles must be written either way.
    struct Case
    {
        Vector3f in;
        Vector3f out;
        bool ok;
    };
    // Negative angles come back one full turn higher: -0.1 returns as about 6.183, and -pi/2 as
    // 3pi/2.
    const Case cases[] = {
        {Vector3f(0, kHalfPI, 0), Vector3f(0, kHalfPI, 0), true},
        {Vector3f(-0.1f, 0, 0), Vector3f(kTwoPI - 0.1f, 0, 0), true},
        {Vector3f(0.5f, -1.0f, 2.0f), Vector3f(0.5f, kTwoPI - 1.0f, 2.0f), true},
        // Looking straight down: x = pi/2 gives (1,2) = -1, a gimbal case.
        {Vector3f(kHalfPI, 0, 0), Vector3f(kHalfPI, 0, 0), false},
        {Vector3f(-kHalfPI, 0, 0), Vector3f(kPI * 1.5f, 0, 0), false},
    };
    for (const Case& c : cases)
    {
        // 9 lies above two pi and outside every expected value, so an output left unwritten fails
        // the comparison.
        Vector3f out(9, 9, 9);
        EXPECT_EQ(QuaternionToEuler(EulerToQuaternion(c.in), out), c.ok) << c.in.x << " " << c.in.y;
        ExpectNear(out, c.out, 2e-4f);
        // The tolerance above would let z = -0.0001 pass as 0. This check demands that z is never
        // below zero.
        EXPECT_EQ(out.z >= 0.0f, true);
    }
}

TEST(Rotation, LookRotation)
{
    // The starting value is not a unit quaternion, so the identity expected below can only come
    // from the call writing its output.
    Quaternionf q(1, 2, 3, 4);
    EXPECT_TRUE(LookRotationToQuaternion(Vector3f(0, 0, 1), Vector3f(0, 1, 0), q));
    ExpectNear(q, Quaternionf(0, 0, 0, 1), 1e-6f);

    // The view vector has length 5, which must not matter: forward (0, 0, 1) still lands on the
    // unit x axis.
    EXPECT_TRUE(LookRotationToQuaternion(Vector3f(5, 0, 0), Vector3f(0, 1, 0), q));
    ExpectNear(RotateVectorByQuat(q, Vector3f(0, 0, 1)), Vector3f(1, 0, 0), 1e-6f);

    // Degenerate views keep the caller's rotation and report false.
    const Vector3f degenerateViews[] = {Vector3f(0, 3, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 0)};
    // Views parallel to up, opposite to up, or of zero length have a zero cross product with up,
    // which leaves no sideways axis to build from.
    for (const Vector3f& view : degenerateViews)
    {
        Quaternionf kept(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_FALSE(LookRotationToQuaternion(view, Vector3f(0, 1, 0), kept));
        EXPECT_EQ(kept, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f));

        Matrix3f m;
        // Starting from a scale of 2 tells a written identity from an untouched matrix, which
        // would still hold 2 at (0, 0). The quaternion version differs here, as it leaves its
        // output alone.
        m.SetScale(Vector3f(2, 2, 2));
        EXPECT_FALSE(LookRotationToMatrix(view, Vector3f(0, 1, 0), m));
        EXPECT_EQ(m.Get(0, 0), 1.0f); // the early failures write the identity
    }
}

TEST(Rotation, FromToQuaternion)
{
    struct Case
    {
        Vector3f from, to;
        Quaternionf expected;
    };
    // h is both sin and cos of 45 degrees, so (0, 0, h, h) is a quarter turn about z.
    const float h = std::sqrt(0.5f);
    // Lengths are ignored, so (3, 0, 0) counts as the same direction as (1, 0, 0). A zero vector
    // or one as short as 1e-6 has no usable direction and yields the identity.
    const Case cases[] = {
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Quaternionf(0, 1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(3, 0, 0), Quaternionf(0, 0, 0, 1)},
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), Quaternionf(0, 0, h, h)},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1)},
        {Vector3f(1, 0, 0), Vector3f(0, 1e-6f, 0), Quaternionf(0, 0, 0, 1)},
    };
    for (const Case& c : cases)
    {
        Quaternionf q = FromToQuaternion(c.from, c.to);
        ExpectNear(q, c.expected, 1e-6f);
    }
    // Opposite directions along other axes still give a half turn.
    Quaternionf q = FromToQuaternion(Vector3f(0, 1, 0), Vector3f(0, -1, 0));
    // The axis of a half turn is not unique, so only the effect on the vector is checked, not the
    // quaternion itself.
    ExpectNear(RotateVectorByQuat(q, Vector3f(0, 1, 0)), Vector3f(0, -1, 0), 1e-6f);
}

TEST(Rotation, QuaternionSlerp)
{
    Quaternionf a(0, 0, 0, 1);
    // d = 0.95 exactly: the normalised linear blend.
    float angle = std::acos(0.95f);
    Quaternionf b(std::sin(angle), 0, 0, 0.95f);
    // The next check needs the dot product to sit exactly on 0.95, so the test stops here if
    // rounding moved it.
    ASSERT_EQ(Dot(a, b), 0.95f);
    Quaternionf blended = QuaternionSlerp(a, b, 0.5f);
    Quaternionf linear = Normalize(a + (b - a) * 0.5f);
    EXPECT_EQ(blended, linear);

    // q2 = -q1 is the same rotation: the result is q1 at every t.
    Quaternionf q = Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f));
    // At t = 1 a blend that ignored the sign would return -q, which ExpectNear rejects.
    for (float t : {0.0f, 0.3f, 1.0f})
        ExpectNear(QuaternionSlerp(q, -q, t), q, 1e-6f);

    // A wide angle follows the arc.
    Quaternionf quarter = EulerToQuaternion(Vector3f(0, kHalfPI, 0));
    // The dot product is cos(45 degrees), about 0.707, well below 0.95. Half of the quarter turn
    // is a turn of pi/4 about y.
    ExpectNear(QuaternionSlerp(a, quarter, 0.5f), EulerToQuaternion(Vector3f(0, kHalfPI * 0.5f, 0)), 1e-6f);
}

TEST(Rotation, Vector3Slerp)
{
    // Length and direction blend separately: the lengths 1 and 2 meet at 1.5, while the direction
    // stops at 45 degrees, where x equals y.
    Vector3f r = Vector3Slerp(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f);
    EXPECT_NEAR(Magnitude(r), 1.5f, 1e-5f);
    EXPECT_NEAR(r.x, r.y, 1e-5f);
    EXPECT_NEAR(r.z, 0.0f, 1e-6f);

    // Opposite vectors turn about a perpendicular axis.
    Vector3f half = Vector3Slerp(Vector3f(2, 0, 0), Vector3f(-2, 0, 0), 0.5f);
    EXPECT_NEAR(Magnitude(half), 2.0f, 1e-5f);
    // Only x is checked, because any axis perpendicular to the inputs is acceptable and decides
    // how y and z share the length.
    EXPECT_NEAR(half.x, 0.0f, 1e-5f);

    // A short input blends linearly.
    ExpectNear(Vector3Slerp(Vector3f(0, 0, 0), Vector3f(0, 4, 0), 0.25f), Vector3f(0, 1, 0), 0);
}

TEST(Rotation, Vector3RotateTowards)
{
    // maxRadians 0 keeps the direction and moves the length by at most the limit.
    Vector3f r = Vector3RotateTowards(Vector3f(2, 0, 0), Vector3f(0, 5, 0), 0.0f, 1.0f);
    ExpectNear(r, Vector3f(3, 0, 0), 1e-6f);
    r = Vector3RotateTowards(Vector3f(2, 0, 0), Vector3f(0, 0.5f, 0), 0.0f, 1.0f);
    ExpectNear(r, Vector3f(1, 0, 0), 1e-6f);

    // The angle stops at the target.
    r = Vector3RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 10.0f, 0.0f);
    ExpectNear(r, Vector3f(0, 1, 0), 1e-6f);
    // pi/4 is half of the 90 degrees between the vectors. The length stays 1 because both inputs
    // have that length.
    r = Vector3RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 1, 0), kHalfPI * 0.5f, 0.0f);
    ExpectNear(r, Vector3f(std::sqrt(0.5f), std::sqrt(0.5f), 0), 1e-6f);

    // Same direction: moves towards the target point.
    r = Vector3RotateTowards(Vector3f(1, 0, 0), Vector3f(4, 0, 0), 1.0f, 2.0f);
    ExpectNear(r, Vector3f(3, 0, 0), 1e-6f);
}
