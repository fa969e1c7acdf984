#pragma once
// Frustum corner points, slices of a frustum and their bounding spheres
// (shadow cascades), and the part of a frustum inside a box swept along a
// direction (shadow casters' hull).
//
// Corner order: 0 (-1, -1, -1), 1 (+1, -1, -1), 2 (+1, +1, -1), 3 (-1, +1, -1),
// then 4 to 7 the same at z = +1: near side first, each side in the same
// rotational order.

#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

// The unit cube's corners through matrix (an inverse view-projection gives
// world-space corners); a corner with |w| <= 1e-7 is (0, 0, 0).
void GetFrustumPoints(const Matrix4x4f& matrix, Vector3f outPoints[8]);
// The slice between the fractions nearFraction and farFraction of the way from near to far.
void GetFrustumSlicePoints(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f outPoints[8]);
void CalculateFrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points; four coplanar points (determinant 0) give
// the sphere around their box's centre that holds all four instead.
void CalculateSphereThroughFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

// Appends every vertex of the frustum's part inside the box and, for each,
// where the ray from it against direction leaves the box.
void ClipFrustumByBoxAndSweep(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                              std::vector<Vector3f>& outPoints);
