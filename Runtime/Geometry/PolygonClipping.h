#pragma once
// Polygons clipped against one plane (Sutherland-Hodgman), and the projected
// bounds of a set of clipped polygons (shadow and light bounds).

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"

// Clips the polygon to the plane's front; the crossing points it makes are
// also appended to newPoints (newPointCount runs on across calls). True when
// any vertex is left. The caller sizes outVertices and newPoints for
// vertexCount + vertexCount / 2 and vertexCount more points.
bool ClipPolygonAgainstPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, std::uint8_t& outCount,
                             Vector3f* outVertices, std::uint8_t& newPointCount, Vector3f* newPoints);

// The most a CalculateClippedPolygonBounds call takes.
constexpr int kMaxClippedPolygons = 64;
constexpr int kMaxClippedPolygonVertices = 128;

// Clips each polygon (vertices packed one after another, one byte count per
// polygon) to the plane, projects what is left by matrix and widens bounds
// to it (bounds are not reset); then clamps x and y to [-1, 1]. Polygons past
// the 64th, and from the first whose clipped vertices do not fit in the 128
// left, are not looked at.
void CalculateClippedPolygonBounds(const Vector3f* vertices, const std::uint8_t* vertexCounts, int polygonCount,
                                   const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds);

// p = matrix x (v, 1) divided by w, or (0, 0, 0) when |w| <= 1e-7.
Vector3f ProjectPoint(const Matrix4x4f& matrix, const Vector3f& v);
