// Sections: boxes; planes and spheres; segments and triangles.
#include "Runtime/Geometry/Intersection.h"

#include <cmath>

#include "Runtime/Geometry/AABBUtility.h"

// ---- Boxes ------------------------------------------------------------------------------------
bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // One separated axis is enough to rule out overlap. The negated comparison also turns a NaN
    // into "no overlap". With centres 0 and 2 and extents of 1 each, 2 < 2 fails, so boxes that
    // only share a face are rejected.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(b.m_Center[axis] - a.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    // The same numbers pass here, since 2 <= 2 holds.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(b.m_Center[axis] - a.m_Center[axis]) <= a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}

// ---- Planes and spheres -------------------------------------------------------------------------
namespace
{
bool IsBoxBehind(const AABB& box, const Plane& plane)
{
    // r is how far the box reaches from its centre along the normal, so dist + r is the signed
    // distance of its foremost corner. With normal (0, 1, 0), plane distance 0, centre y -3 and
    // extent 2, the sum is -1 and the box is behind; with extent 3 it is 0 and the box counts as
    // touching.
    const Vector3f& n = plane.normal;
    const float dist = Dot(n, box.m_Center) + plane.distance;
    const float r = std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y +
                    std::fabs(n.z) * box.m_Extent.z;
    return dist + r < 0.0f;
}
} // namespace

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount)
{
    // A box that straddles two planes outside their common edge is behind neither, so true means
    // "not ruled out" rather than proven overlap. Zero planes give true.
    for (int i = 0; i < planeCount; ++i)
        if (IsBoxBehind(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]) { return IntersectAABBPlaneBounds(box, planes, 6); }

bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, unsigned mask)
{
    // The second condition ends the loop past the highest set bit: mask 5 tests planes 0 and 2 and
    // stops at i = 3, as 8 > 5. The limit of 32 keeps the shift within the width of the type.
    for (unsigned i = 0; i < 32 && (1u << i) <= mask; ++i)
        if ((mask & (1u << i)) != 0 && IsBoxBehind(box, planes[i]))
            return false;
    return true;
}

bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, const Plane* planes, int planeCount)
{
    // The radius is added to the plane distance directly, so normals must have unit length.
    for (int i = 0; i < planeCount; ++i)
        if (Dot(planes[i].normal, center) + planes[i].distance + radius < 0.0f)
            return false;
    return true;
}

bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane planes[6])
{
    return IntersectSpherePlaneBounds(center, radius, planes, 6);
}

bool IntersectAABBSphere(const AABB& box, const Vector4f& sphere)
{
    return SqrDistancePointAABB(Vector3f(sphere.x, sphere.y, sphere.z), box) < sphere.w * sphere.w;
}

// ---- Segments and triangles -----------------------------------------------------------------------
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f dir = p1 - p0;
    const float denom = Dot(dir, plane.normal);
    // dir is not normalised, so denom is the change in plane distance over the whole segment; a
    // very short segment is rejected like a parallel one.
    if (std::fabs(denom) < 1e-6f)
        return false;
    // End points at distances 1 and -3 give denom -4 and t = -1 / -4 = 0.25, a quarter of the way
    // from p0.
    const float t = (-Dot(p0, plane.normal) - plane.distance) / denom;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = p0 + dir * t;
    return true;
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
