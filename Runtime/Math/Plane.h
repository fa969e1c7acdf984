#pragma once
// A plane as normal and distance (four floats a, b, c, d): a point p is in
// front, inside, when a px + b py + c pz + d >= 0.

#include "Runtime/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance = 0.0f;

    Plane() = default;
    Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};
static_assert(sizeof(Plane) == 16, "a plane is four floats");
