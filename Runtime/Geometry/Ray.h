#pragma once
// A ray: an origin and a unit direction.

#include "Runtime/Math/Vector3.h"

class Ray
{
public:
    Ray() = default;
    Ray(const Vector3f& inOrigin, const Vector3f& inDirection) : origin(inOrigin), direction(inDirection) {}

    Vector3f origin;
    Vector3f direction;
};
