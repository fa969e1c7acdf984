#include "Runtime/Camera/CameraUtil.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"

// ---- Rectangles ---------------------------------------------------------------------------
namespace
{
int32_t RoundHalfUp(float value)
{
    return static_cast<int32_t>(std::floor(value + 0.5f));
}

// Rounded size; a negative result (or NaN) is 0 rather than the undefined
// unsigned conversion of a negative float.
int32_t RoundedSize(float value)
{
    const float rounded = std::trunc(value + 0.5f);
    if (!(rounded > 0.0f))
        return 0;
    if (rounded >= 2147483647.0f)
        return 2147483647;
    return static_cast<int32_t>(rounded);
}
} // namespace

RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt result;
    result.x = RoundHalfUp(rect.x);
    result.y = RoundHalfUp(rect.y);
    result.width = RoundedSize(rect.width);
    result.height = RoundedSize(rect.height);
    return result;
}

void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect, int screenHeight)
{
    if (device.UsesOpenGLTextureCoords() && !device.GetInvertProjectionMatrix())
        return;
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    const int32_t a = screenHeight - rect.y;
    const int32_t b = a - rect.height;
    const int32_t top = std::max(std::min(a, b), 0);
    rect.height = std::max(a, b) - top;
    rect.y = top;
}

void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    FlipScreenRectIfNeeded(device, rect, screen != nullptr ? screen->GetHeight() : 0);
}

// ---- Planes --------------------------------------------------------------------------------
namespace
{
Plane NormalizedPlane(float a, float b, float c, float d)
{
    const float length = std::sqrt(a * a + b * b + c * c);
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    return Plane(a * inverse, b * inverse, c * inverse, d * inverse);
}

// row 3 + sign * row r, normalized.
Plane CombineRows(const Matrix4x4f& m, int row, float sign)
{
    return NormalizedPlane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                           m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
}
} // namespace

void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kPlaneFrustumCount])
{
    planes[kPlaneFrustumLeft] = CombineRows(matrix, 0, 1.0f);
    planes[kPlaneFrustumRight] = CombineRows(matrix, 0, -1.0f);
    planes[kPlaneFrustumBottom] = CombineRows(matrix, 1, 1.0f);
    planes[kPlaneFrustumTop] = CombineRows(matrix, 1, -1.0f);
    planes[kPlaneFrustumNear] = CombineRows(matrix, 2, 1.0f);
    planes[kPlaneFrustumFar] = CombineRows(matrix, 2, -1.0f);
}

Plane ExtractNearPlane(const Matrix4x4f& matrix)
{
    return CombineRows(matrix, 2, 1.0f);
}
