#pragma once
// BatchInstance: one entry of a batch that the batch renderer hands to a
// renderer kind's group drawing (the mesh renderer's RenderMultiple).

#include "Runtime/Math/Matrix4x4.h"

class BaseRenderer;

struct BatchInstance
{
    Matrix4x4f xform;
    BaseRenderer* renderer;
    int subsetIndex;
    int xformType; // bit 0 uniform scale, bit 1 non-uniform scale, bit 2 mirrored
};
