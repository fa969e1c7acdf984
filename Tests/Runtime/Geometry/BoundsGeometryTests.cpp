// Boxes, planes, spheres, frusta and polygons: the edge cases culling and
// shadows depend on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Geometry/FrustumGeometry.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PolygonClipping.h"

namespace
{
// An empty MinMaxAABB carries +infinity in its minimum, and the union test compares against this
// value.
const float kInf = std::numeric_limits<float>::infinity();

// Compares each component with an absolute tolerance, for results that pass through rotations or
// divisions. Where the arithmetic comes out exactly, the tests use EXPECT_EQ instead.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(BoxGeometry, BoxesSharingAFaceTouchButDoNotIntersect)
{
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Box a ends at x = 1 and b covers x from 1 to 3, so they share just that plane. The half-unit
    // shift in y leaves y and z overlapping, so x alone decides: the strict test misses, the
    // inclusive one hits.
    const AABB b(Vector3f(2, 0.5f, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(a, b));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, b));
    const AABB overlapping(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBAABB(a, overlapping));
    // The axes are tested in order: a miss on z alone still misses.
    const AABB apartOnZ(Vector3f(0, 0, 3), Vector3f(1, 1, 1));
    // On z the boxes cover -1 to 1 and 2 to 4, a gap of 1, while x and y overlap fully.
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apartOnZ));
}

TEST(BoxGeometry, TransformByNinetyDegreesAboutZSwapsTheXAndYExtents)
{
    Matrix4x4f matrix;
    // The quaternion holds the sine and cosine of 45 degrees in z and w, a 90-degree turn that
    // takes x to y. The center (1, 0, 0) becomes (0, 1, 0), and the translation moves it to (1, 3,
    // 3).
    matrix.SetTR(Vector3f(1, 2, 3), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    const AABB box(Vector3f(1, 0, 0), Vector3f(4, 2, 1));
    AABB out;
    TransformAABB(box, matrix, out);
    ExpectNear(out.m_Extent, Vector3f(2, 4, 1));
    ExpectNear(out.m_Center, Vector3f(1, 3, 3));
    // The corner-wise transform agrees for a rotation, and so does the
    // position-rotation form; the inverse brings the box back.
    AABB slow, posRot, back;
    TransformAABBSlow(box, matrix, slow);
    ExpectNear(slow.m_Extent, out.m_Extent);
    ExpectNear(slow.m_Center, out.m_Center);
    TransformAABBPosRot(box, Vector3f(1, 2, 3), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f), posRot);
    ExpectNear(posRot.m_Extent, out.m_Extent);
    ExpectNear(posRot.m_Center, out.m_Center);
    // Starts from the transformed box: (1, 3, 3) less the translation is (0, 1, 0), and the
    // reverse turn gives (1, 0, 0) again.
    InverseTransformAABB(posRot, Vector3f(1, 2, 3), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f), back);
    ExpectNear(back.m_Extent, box.m_Extent);
    ExpectNear(back.m_Center, box.m_Center);
}

TEST(BoxGeometry, TheExtentTakesTheAbsoluteRotatedAxesOfAScaledMatrix)
{
    Matrix4x4f matrix;
    // Scale applies before rotation: the center (0, 1, 0) becomes (0, 2, 0), turns to (-2, 0, 0)
    // and moves to (-1, 0, 0). The y axis ends up as (-2, 0, 0), so without absolute values the
    // half-size 0.5 would add -1 to the x extent instead of 1.
    matrix.SetTRS(Vector3f(1.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f),
                  Vector3f(1.0f, 2.0f, 1.0f));
    AABB box(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 0.5f, 0.25f));
    // The box is input and output at once, so the transform has to read the old center and extent
    // before it overwrites them.
    TransformAABB(box, matrix, box);
    ExpectNear(box.m_Center, Vector3f(-1.0f, 0.0f, 0.0f));
    ExpectNear(box.m_Extent, Vector3f(1.0f, 1.0f, 0.25f));
}

TEST(BoxGeometry, APointOnAFaceIsAtDistanceZeroAndIsItsOwnClosestPoint)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Vector3f closest;
    // No squared distance can be negative, so the check for 0 below also proves that the function
    // wrote its result.
    float distance = -1.0f;
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(1, 0.5f, 0), box), 0.0f);
    ClosestPointOnAABB(Vector3f(1, 0.5f, 0), box, closest, distance);
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(closest, Vector3f(1, 0.5f, 0));
    // The point lies 2 beyond the x face and 1 beyond the y face: 4 + 1 = 5.
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(3, -2, 0), box), 5.0f);
    ClosestPointOnAABB(Vector3f(3, -2, 0), box, closest, distance);
    // The distance output is squared as well: 5, not its root. The closest point is the query
    // clamped to the box on each axis.
    EXPECT_EQ(distance, 5.0f);
    EXPECT_EQ(closest, Vector3f(1, -1, 0));
    // The sphere's center is 2 away from the face at x = 1. A radius of exactly 2 only touches and
    // counts as a miss, so this comparison is strict, unlike the plane tests further down.
    EXPECT_TRUE(IntersectAABBSphere(box, Vector4f(3, 0, 0, 2.01f)));
    EXPECT_FALSE(IntersectAABBSphere(box, Vector4f(3, 0, 0, 2.0f)));
}

TEST(BoxGeometry, UnionSkipsEmptyBoxesAndCornersFollowTheFrustumOrder)
{
    const MinMaxAABB empty;
    const MinMaxAABB box(Vector3f(0, 1, 2), Vector3f(3, 4, 5));
    // Filled with values found in neither input, so anything Union leaves unwritten would show.
    MinMaxAABB out(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    MinMaxAABB::Union(out, empty, box);
    EXPECT_EQ(out.m_Min, box.m_Min);
    EXPECT_EQ(out.m_Max, box.m_Max);
    // Two empty boxes must give an empty box again, with its infinite minimum intact, so that the
    // result can still go into a further union.
    MinMaxAABB::Union(out, empty, empty);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(out.m_Min, Vector3f(kInf, kInf, kInf));

    Vector3f corners[8];
    // MinMaxAABB goes round each z face: corner 2 has maximum x and y, corner 7 minimum x and
    // maximum y. This matches the order of GetFrustumPoints.
    box.GetVertices(corners);
    EXPECT_EQ(corners[2], Vector3f(3, 4, 2));
    EXPECT_EQ(corners[7], Vector3f(0, 4, 5));
    // The center-extent box numbers its corners differently: corner 2 is high in y only, corner 5
    // in x and z, as if bits 0, 1 and 2 chose x, y and z. Code that indexes corners can't swap one
    // type for the other.
    AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3)).GetVertices(corners);
    EXPECT_EQ(corners[2], Vector3f(-1, 2, -3));
    EXPECT_EQ(corners[5], Vector3f(1, -2, 3));
}

TEST(PlaneGeometry, ABoxTouchingAPlaneFromBehindStillIntersects)
{
    const Plane plane(1, 0, 0, -2); // x >= 2 is in front
    // The center is at distance 1 - 2 = -1 and the box reaches 1 along the normal; the sum 0 still
    // counts as intersecting. In the next check the sum is -0.01, which rejects.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)), &plane, 1));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(0.99f, 0, 0), Vector3f(1, 1, 1)), &plane, 1));
    // With a count of 0 there is no plane to reject the box, so even one far behind passes.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(-9, 0, 0), Vector3f(1, 1, 1)), &plane, 0));
    // The mask leaves out the plane that would reject the box.
    const Plane planes[2] = {Plane(0, 1, 0, 10), plane};
    const AABB behind(Vector3f(-5, 0, 0), Vector3f(1, 1, 1));
    // Bit i of the mask switches plane i on. The box ends at x = -4, so plane 1 (x >= 2) rejects
    // it, while plane 0 (y >= -10) on its own lets it through.
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(behind, planes, 0x3));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(behind, planes, 0x1));
    // The center is 2 behind the plane, so a radius of 2 just reaches it, and touching counts here
    // too.
    EXPECT_TRUE(IntersectSpherePlaneBounds(Vector3f(0, 0, 0), 2.0f, &plane, 1));
    EXPECT_FALSE(IntersectSpherePlaneBounds(Vector3f(0, 0, 0), 1.99f, &plane, 1));

    Vector3f hit;
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(4, 0, 0), plane, hit));
    EXPECT_EQ(hit, Vector3f(2, 0, 0));
    // The first miss ends at x = 1, before the plane. The second runs parallel to it, where the
    // crossing has no solution and a division by the change in distance would be by zero.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(1, 0, 0), plane, hit));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 5, 0), plane, hit));
}

TEST(FrustumGeometry, ACornerWithWZeroIsTheOrigin)
{
    // w = 1 + z: the near corners (z = -1) have w = 0.
    Matrix4x4f matrix;
    matrix.Get(3, 2) = 1.0f;
    Vector3f points[8];
    GetFrustumPoints(matrix, points);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i], Vector3f(0, 0, 0)) << i;
    // The far corner (1, 1, 1) has w = 2, so the divide gives one half on each axis.
    EXPECT_EQ(points[6], Vector3f(0.5f, 0.5f, 0.5f));

    Matrix4x4f identity;
    GetFrustumPoints(identity, points);
    EXPECT_EQ(points[1], Vector3f(1, -1, -1));
    Vector3f slice[8];
    // The two numbers are fractions of each near-to-far edge. Here z runs from -1 to 1, so 0.25
    // gives -1 + 0.5 = -0.5 and 0.5 gives 0.
    GetFrustumSlicePoints(points, 0.25f, 0.5f, slice);
    EXPECT_EQ(slice[0], Vector3f(-1, -1, -0.5f));
    EXPECT_EQ(slice[4], Vector3f(-1, -1, 0.0f));
}

TEST(FrustumGeometry, SpheresThroughFourPointsAndAroundSlices)
{
    // Each of these points is 2 away from (1, 0, 0), and they don't share a plane, so exactly one
    // sphere passes through them.
    const Vector3f onSphere[4] = {Vector3f(3, 0, 0), Vector3f(-1, 0, 0), Vector3f(1, 2, 0), Vector3f(1, 0, 2)};
    Vector3f center;
    float radius = 0;
    CalculateSphereThroughFourPoints(onSphere, center, radius);
    ExpectNear(center, Vector3f(1, 0, 0));
    EXPECT_NEAR(radius, 2.0f, 1e-5f);

    // Coplanar points: a sphere around them all, not NaN.
    const Vector3f flat[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0), Vector3f(2, 2, 0)};
    // Points in one plane fix no single sphere, so the result has to come from another route: the
    // middle of the square, with half its diagonal as radius.
    CalculateSphereThroughFourPoints(flat, center, radius);
    EXPECT_EQ(center, Vector3f(1, 1, 0));
    EXPECT_NEAR(radius, std::sqrt(2.0f), 1e-6f);

    Vector3f cube[8];
    // A default matrix is the identity, so the corners are those of the cube from -1 to 1, each
    // the root of 3 away from the origin.
    GetFrustumPoints(Matrix4x4f(), cube);
    CalculateFrustumSliceBoundingSphere(cube, center, radius);
    ExpectNear(center, Vector3f(0, 0, 0));
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-5f);
}

TEST(PolygonGeometry, OneVertexBehindClipsATriangleToFour)
{
    const Plane plane(0, 0, 1, 0); // z >= 0 is kept
    const Vector3f triangle[3] = {Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(0, 1, -1)};
    Vector3f out[8], newPoints[8];
    std::uint8_t count = 0, newCount = 0;
    // The two edges that meet the vertex at z = -1 cross the plane halfway, at (0.5, 0.5, 0) and
    // (0, 0.5, 0). These are the two new points; with the two kept vertices they make four.
    EXPECT_TRUE(ClipPolygonAgainstPlane(3, triangle, plane, count, out, newCount, newPoints));
    ASSERT_EQ(count, 4);
    EXPECT_EQ(newCount, 2);
    // The output starts at the second input vertex and ends with the first. The unclipped triangle
    // below comes out turned by one place in the same way, with the winding unchanged.
    EXPECT_EQ(out[0], triangle[1]);
    ExpectNear(out[1], Vector3f(0.5f, 0.5f, 0));
    ExpectNear(out[2], Vector3f(0, 0.5f, 0));
    EXPECT_EQ(out[3], triangle[0]);

    const Vector3f front[3] = {Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(0, 1, 1)};
    newCount = 0;
    EXPECT_TRUE(ClipPolygonAgainstPlane(3, front, plane, count, out, newCount, newPoints));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(out[2], front[0]);
    const Vector3f behind[3] = {Vector3f(0, 0, -1), Vector3f(1, 0, -1), Vector3f(0, 1, -1)};
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, behind, plane, count, out, newCount, newPoints));
    EXPECT_EQ(count, 0);
    // Fewer than three vertices are no polygon, so the call fails although both points are in
    // front.
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, front, plane, count, out, newCount, newPoints));
}

TEST(PolygonGeometry, ClippedBoundsClampXAndYButNotZ)
{
    // The quad slopes along z = -1 - 2y. True clipping at y = -1 and 1 would leave z between -3
    // and 1, but the expected range is the full -7 to 5: x and y are clamped per vertex and z is
    // kept.
    const Vector3f quad[4] = {Vector3f(-3, -3, 5), Vector3f(3, -3, 5), Vector3f(3, 3, -7), Vector3f(-3, 3, -7)};
    const std::uint8_t counts[1] = {4};
    MinMaxAABB bounds;
    // A plane with a zero normal and distance 1 gives 1 for every point, so it clips nothing.
    CalculateClippedPolygonBounds(quad, counts, 1, Plane(0, 0, 0, 1), Matrix4x4f(), bounds);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, -1, -7));
    EXPECT_EQ(bounds.m_Max, Vector3f(1, 1, 5));
}

TEST(PolygonGeometry, ClippedBoundsStopAtTheirBuffers)
{
    // Appends a small triangle whose z tells which one it is. Its x and y stay within 0.1, so the
    // clamp to -1..1 can't affect it.
    auto triangleAt = [](std::vector<Vector3f>& out, float z, float side) {
        out.insert(out.end(), {Vector3f(0, 0, z * side), Vector3f(0.1f, 0, z * side), Vector3f(0, 0.1f, z * side)});
    };
    const std::vector<std::uint8_t> counts(70, 3);
    // 70 triangles in front: 42 fill 126 of the 128 clipped vertices, the 43rd does not fit.
    std::vector<Vector3f> vertices;
    for (int p = 0; p < 70; ++p)
        triangleAt(vertices, float(p), 1.0f);
    MinMaxAABB bounds;
    CalculateClippedPolygonBounds(vertices.data(), counts.data(), 70, Plane(0, 0, 1, 0), Matrix4x4f(), bounds);
    // In this list z equals the triangle's index, so a maximum of 41 names the 42nd triangle as
    // the last one taken.
    EXPECT_EQ(bounds.m_Max.z, 41.0f);

    // Triangles 0 to 59 behind the plane (they leave nothing): only 60 to 63 are within the 64 polygons.
    vertices.clear();
    // The rear triangles use p + 1 because triangle 0 would otherwise lie at z = 0, on the plane
    // itself, instead of behind it.
    for (int p = 0; p < 70; ++p)
        triangleAt(vertices, p < 60 ? float(p + 1) : float(p), p < 60 ? -1.0f : 1.0f);
    MinMaxAABB limited;
    CalculateClippedPolygonBounds(vertices.data(), counts.data(), 70, Plane(0, 0, 1, 0), Matrix4x4f(), limited);
    // A minimum of 60 also shows that the triangles behind the plane added nothing to the bounds,
    // though they used up places among the 64.
    EXPECT_EQ(limited.m_Min.z, 60.0f);
    EXPECT_EQ(limited.m_Max.z, 63.0f);

    // Polygons of 100 vertices: the first fits, the second does not.
    std::vector<Vector3f> big;
    // 100 steps of 0.0628 radians go about once round a circle of radius 0.5, which stays inside
    // the clamp. The z value is the polygon's number.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 100; ++i)
            big.push_back(Vector3f(0.5f * std::cos(i * 0.0628f), 0.5f * std::sin(i * 0.0628f), float(p)));
    const std::uint8_t bigCounts[2] = {100, 100};
    MinMaxAABB bigBounds;
    CalculateClippedPolygonBounds(big.data(), bigCounts, 2, Plane(0, 0, 0, 1), Matrix4x4f(), bigBounds);
    EXPECT_EQ(bigBounds.m_Min.z, 0.0f);
    // The second polygon lies at z = 1, so a maximum of 0 shows that it was dropped whole, not cut
    // off at the end of the buffer.
    EXPECT_EQ(bigBounds.m_Max.z, 0.0f);
}

TEST(PolygonGeometry, AFrustumInsideABoxKeepsAllItsFacesAndSweepsToTheBoxSide)
{
    Vector3f corners[8];
    GetFrustumPoints(Matrix4x4f(), corners); // the cube -1..1
    const MinMaxAABB box(Vector3f(-2, -2, -2), Vector3f(2, 2, 2));
    std::vector<Vector3f> points;
    ClipFrustumByBoxAndSweep(corners, Vector3f(0, 0, 1), box, points);
    // Six faces of four vertices, each followed by its exit point at z = -2.
    ASSERT_EQ(points.size(), 48u);
    // Vertices are at even indices and their exit points at odd ones. The direction passed is +z
    // but the exit is at z = -2, so the sweep runs against the vector.
    EXPECT_EQ(points[1].z, -2.0f);
    EXPECT_EQ(points[1].x, points[0].x);

    // A box beside the frustum: nothing is left and the list is not touched.
    std::vector<Vector3f> untouched{Vector3f(7, 7, 7)};
    ClipFrustumByBoxAndSweep(corners, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), untouched);
    EXPECT_EQ(untouched.size(), 1u);

    // Half the cube inside: the cut face closes the solid.
    points.clear();
    ClipFrustumByBoxAndSweep(corners, Vector3f(1, 0, 0), MinMaxAABB(Vector3f(0, -2, -2), Vector3f(2, 2, 2)), points);
    // Steps by two to look at the clipped vertices and pass over the exit points.
    for (std::size_t i = 0; i < points.size(); i += 2)
        EXPECT_GE(points[i].x, 0.0f);
    // The loop above would also pass on an empty list, so this check is what proves that something
    // was left.
    EXPECT_FALSE(points.empty());
}

TEST(TriangleGeometry, AreaIsHalfTheCrossProduct)
{
    // The edges (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), half of which is 3. The
    // next three points lie on one line, so their cross product is zero.
    EXPECT_EQ(TriangleArea3D(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)), 3.0f);
    EXPECT_EQ(TriangleArea3D(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)), 0.0f);
}
