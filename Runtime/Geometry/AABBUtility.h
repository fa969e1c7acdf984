#pragma once
// Box transforms and point-to-box queries, shared by the renderers, culling,
// shadows, particles and physics.

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

// The axis-aligned box holding box after matrix (its 3 x 4 part); out may be box.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out);
// The same through the eight transformed corners.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformAABBPosRot(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// The inverse of TransformAABBPosRot's placement (a unit rotation).
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);

// 0 inside or on the box.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// The point itself (distance 0) when it lies inside or on the box.
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);
