#pragma once
// The one test a rotation passes before it reaches the physics kit.

#include <cmath>

#include "Runtime/Math/Quaternion.h"

// Finite and of a length the kit can normalise: a damaged file's (or a
// sampled curve's) zero quaternion would turn into NaN inside the kit.
inline bool IsKitRotation(const Quaternionf& q)
{
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)))
        return false;
    return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}
