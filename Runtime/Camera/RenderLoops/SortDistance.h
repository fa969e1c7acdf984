#pragma once
// Distances the render loops sort by.

#include <limits>

// A NaN distance (a renderer at a NaN position) compares false with every
// other and would break the sorts' ordering: it sorts as the farthest.
inline float OrderableDistance(float distance)
{
    return distance == distance ? distance : -std::numeric_limits<float>::max();
}
