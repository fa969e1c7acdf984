#pragma once
// The volumes a directional light's shadow cascade is fitted to: the part of
// a camera frustum slice that can hold shadow receivers (close fit), and the
// sphere around a slice (stable fit, the same size however the camera turns).

#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

// Replaces outPoints with the corners of the slice clipped to the receiver
// box, each with where a ray from it towards the light leaves the box.
// Empty when the slice and the box do not meet.
void CalculateFocusedLightHull(const Vector3f sliceCorners[8], const Vector3f& lightDirection,
                               const MinMaxAABB& receivers, std::vector<Vector3f>& outPoints);

// A sphere holding the eight corners of a frustum slice (corner order of
// GetFrustumPoints); it depends only on the slice's shape, not on its
// orientation.
void CalculateBoundingSphere(const Vector3f sliceCorners[8], Vector3f& outCenter, float& outRadius);
