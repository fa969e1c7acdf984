// The volumes a directional light's cascades are fitted to: the focused hull
// stays inside the receivers and is empty without them; the slice's sphere
// holds every corner and keeps its size however the slice is turned.
#include <gtest/gtest.h>

#include "Runtime/Geometry/FrustumGeometry.h"
#include "Runtime/Geometry/LightHull.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// A 60-degree perspective slice from 1 to 20 units along -z (the view's forward), turned by rotation.
void SliceCorners(const Quaternionf& rotation, Vector3f out[8])
{
    // The arguments are the field of view in degrees, the aspect ratio, and the near and far
    // distances.
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 1.0f, 20.0f);
    Matrix4x4f view;
    view.SetTRInverse(Vector3f(0.0f, 0.0f, 0.0f), rotation);
    Matrix4x4f viewProjection;
    // Projection times view takes a world point through the view first. The inverse of the product
    // therefore takes the corners of the clip cube back to world space, which is what
    // GetFrustumPoints needs.
    MultiplyMatrices4x4(&projection, &view, &viewProjection);
    Matrix4x4f clipToWorld;
    InvertMatrix4x4_Full(viewProjection.GetPtr(), clipToWorld.GetPtr());
    GetFrustumPoints(clipToWorld, out);
}

// Points on a face count as inside, and the tolerance absorbs rounding from the clipping.
bool Inside(const Vector3f& p, const MinMaxAABB& box, float tolerance)
{
    for (int axis = 0; axis < 3; ++axis)
        if (p[axis] < box.m_Min[axis] - tolerance || p[axis] > box.m_Max[axis] + tolerance)
            return false;
    return true;
}
} // namespace

TEST(FocusedLightHull, StaysInsideTheReceiversAndIsEmptyWithoutThem)
{
    Vector3f corners[8];
    SliceCorners(Quaternionf::identity(), corners);
    const Vector3f down(0.0f, -1.0f, 0.0f);
    // The slice covers z from -1 to -20, so the box at z 5 to 7 can't meet it. A default
    // MinMaxAABB is empty and stands for having no receivers.
    struct Case
    {
        const char* what;
        MinMaxAABB receivers;
        bool empty;
    } cases[] = {
        {"a floor across the slice", MinMaxAABB(Vector3f(-5, -2, -12), Vector3f(5, -1, -2)), false},
        {"a box inside the slice", MinMaxAABB(Vector3f(-1, -1, -7), Vector3f(1, 1, -5)), false},
        {"a box behind the camera", MinMaxAABB(Vector3f(-1, -1, 5), Vector3f(1, 1, 7)), true},
        {"no receivers", MinMaxAABB(), true},
    };
    std::vector<Vector3f> hull;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Old points far outside each box: if the function appended without clearing, both the
        // emptiness check and the containment check would notice.
        hull.assign(3, Vector3f(99.0f, 99.0f, 99.0f));
        CalculateFocusedLightHull(corners, down, c.receivers, hull);
        EXPECT_EQ(hull.empty(), c.empty);
        for (const Vector3f& p : hull)
            EXPECT_TRUE(Inside(p, c.receivers, 1e-3f)) << p.x << " " << p.y << " " << p.z;
    }
}

TEST(SliceBoundingSphere, HoldsEveryCornerWithTheSameRadiusHoweverTurned)
{
    Vector3f straight[8], turned[8];
    SliceCorners(Quaternionf::identity(), straight);
    SliceCorners(EulerToQuaternion(Vector3f(0.4f, 1.1f, 0.2f)), turned);
    Vector3f centerA, centerB;
    float radiusA = 0.0f, radiusB = 0.0f;
    CalculateBoundingSphere(straight, centerA, radiusA);
    CalculateBoundingSphere(turned, centerB, radiusB);
    // The tolerance is relative, a thousandth of the radius. Turning the slice leaves the
    // distances between its corners alone, so the sphere may move but not change size.
    EXPECT_NEAR(radiusA, radiusB, 1e-3f * radiusA);
    for (int i = 0; i < 8; ++i)
    {
        // Corners can lie on the sphere itself, so a small relative margin allows for rounding.
        EXPECT_LE(Magnitude(straight[i] - centerA), radiusA * (1.0f + 1e-4f));
        EXPECT_LE(Magnitude(turned[i] - centerB), radiusB * (1.0f + 1e-4f));
    }
}
