#pragma once
// Overlap tests of boxes, spheres and plane sets (culling), segment against
// plane, and the area of a triangle. "Behind" a plane means a signed distance
// below 0.

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);

// False as soon as the box lies entirely behind one plane.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Only the planes whose bit is set in mask (bit i: plane i).
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, unsigned mask);
bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, const Plane* planes, int planeCount);
bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane planes[6]);
// sphere: centre in x, y, z and radius in w.
bool IntersectAABBSphere(const AABB& box, const Vector4f& sphere);

// The point where the segment p0-p1 crosses the plane; false when it runs
// (nearly) parallel to it or crosses outside the segment.
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint);

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
