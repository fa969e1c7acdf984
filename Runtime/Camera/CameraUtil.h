#pragma once
// Small screen-space and matrix helpers shared by the cameras and the code
// that draws outside them: float rectangles to device rectangles, the flip
// for targets whose vertical axis runs the other way, and frustum planes.
//
// Sections: rectangles; planes.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"

class GfxDevice;

// ---- Rectangles ---------------------------------------------------------------------------
struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const RectInt& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// x and y rounded to the nearest integer (halves up), width and height
// rounded and never negative.
RectInt RectfToRectInt(const Rectf& rect);
// Mirrors the rectangle vertically on a device whose screen origin is at the
// top (or whose projection is inverted), unless a render texture is active.
void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect, int screenHeight);
// The same with the screen manager's height.
void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect);

// ---- Planes --------------------------------------------------------------------------------
enum FrustumPlaneIndex
{
    kPlaneFrustumLeft = 0,
    kPlaneFrustumRight,
    kPlaneFrustumBottom,
    kPlaneFrustumTop,
    kPlaneFrustumNear,
    kPlaneFrustumFar,
    kPlaneFrustumCount,
};

// Left, right, bottom, top, near, far of a clip matrix, normalized and facing
// inwards.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kPlaneFrustumCount]);
Plane ExtractNearPlane(const Matrix4x4f& matrix);
