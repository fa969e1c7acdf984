/*
 * Converts float rectangles to integer viewports, loads matching projections into the device, and
 * handles matrix saving and frustum planes. A viewport is rounded by RectfToRectInt, mirrored by
 * FlipScreenRectIfNeeded and then set, while the pixel projection is built from the original float
 * rectangle. Flip and half-texel shift both depend on the active render texture, so the target
 * must be bound before these helpers run. The plane functions work on the matrix they are given
 * and touch no device state.
 */
#include "Runtime/Camera/CameraUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"

// ---- Rectangles ---------------------------------------------------------------------------
namespace
{
// NaN gives 0 and out-of-range values the nearest limit, where the plain
// conversion would be undefined.
int32_t RoundHalfUp(float value)
{
    // Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    const float rounded = std::floor(value + 0.5f);
    if (!(rounded == rounded))
        return 0;
    if (rounded <= -2147483648.0f)
        return INT32_MIN;
    // As a float this limit is 2147483648, the first value that no longer fits, so the comparison
    // has to include equality.
    if (rounded >= 2147483647.0f)
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

// Rounded size; a negative result (or NaN) is 0 rather than the undefined
// unsigned conversion of a negative float.
int32_t RoundedSize(float value)
{
    // Truncation differs from floor only below zero, and those results become 0 anyway: 2.5 gives
    // 3, 0.4 and -3 give 0.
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
    // Position and size are rounded separately, so the far edge may differ from the rounded float
    // edge: x 0.4 with width 10.4 gives 0 and 10, although 10.8 would round to 11.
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
    // With a screen height of 600, y 100 and height 200 give a = 500 and b = 300, so the result is
    // y 300 with the height still 200. A rectangle reaching past the screen is cut at 0: y 500 and
    // height 200 give 100 and -100, hence y 0 and height 100.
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

// ---- Screen-space projections --------------------------------------------------------------
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& m)
{
    const GfxDevice& device = GetGfxDevice();
    if (!device.UsesHalfTexelOffset())
        return;
    const bool texture = device.GetActiveRenderTexture() != nullptr;
    const float ox = 0.5f;
    const float oy = texture ? 0.5f : -0.5f;
    // m[0] and m[5] are the clip units per input unit, so the matrix must take pixels for this to
    // be half a pixel. At 800 pixels wide m[0] is 0.0025 and the shift 0.00125. The vertical sign
    // reverses without a render texture, and once more with flip.
    m[12] -= ox * m[0];
    m[13] -= (flip ? -oy : oy) * m[5];
}

void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool skipOffset)
{
    GfxDevice& device = GetGfxDevice();
    float ox = 0.0f;
    float oy = 0.0f;
    if (device.UsesHalfTexelOffset() && !skipOffset)
    {
        // The offset is half a pixel in 0..1 units, 0.000625 for a viewport 800 wide, so the
        // viewport must be set before this call. An empty viewport gives no offset instead of a
        // division by zero.
        int viewport[4];
        device.GetViewport(viewport);
        ox = viewport[2] != 0 ? 0.5f / viewport[2] : 0.0f;
        oy = viewport[3] != 0 ? 0.5f / viewport[3] : 0.0f;
        if (device.GetActiveRenderTexture() == nullptr)
            oy = -oy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(ox, ox + 1.0f, oy, oy + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

Matrix4x4f MakeOrthoFromRect(const Rectf& r)
{
    Matrix4x4f m;
    m.SetOrtho(r.x, r.x + r.width, r.y, r.y + r.height, -1.0f, 100.0f);
    return m;
}

void LoadPixelOrthoMatrix(const Rectf& rect, GfxDevice& device, bool identityView, bool flip)
{
    Matrix4x4f m = MakeOrthoFromRect(rect);
    ApplyHalfTexelOffset(flip, m);
    device.SetProjectionMatrix(m);
    // Without identityView the device's current view matrix stays in effect and also applies to
    // what is drawn.
    if (identityView)
        device.SetViewMatrix(Matrix4x4f());
}

void SetGUIViewportFromRect(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    RectInt viewport = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void SetupScreenSpaceDrawing()
{
    const RenderManager* manager = GetRenderManagerPtr();
    // Without a render manager there is no window rectangle, and the device keeps its viewport and
    // matrices.
    if (manager == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Rectf& window = manager->GetWindowRect();
    RectInt viewport = RectfToRectInt(window);
    FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The projection takes the unrounded, unflipped window, so drawing coordinates stay in window
    // units whatever was done to the viewport.
    LoadPixelOrthoMatrix(window, device, true, false);
}

// ---- Device matrices ------------------------------------------------------------------------
void SaveDeviceMatrices(DeviceMatrices& matrices)
{
    const GfxDevice& device = GetGfxDevice();
    matrices.world = device.GetWorldMatrix();
    matrices.view = device.GetViewMatrix();
    matrices.projection = device.GetProjectionMatrix();
}

void RestoreDeviceMatrices(const DeviceMatrices& matrices)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(matrices.view);
    device.SetWorldMatrix(matrices.world);
    device.SetProjectionMatrix(matrices.projection);
    SetCameraWorldClipPlanes();
}

// ---- Planes --------------------------------------------------------------------------------
namespace
{
Plane NormalizedPlane(float a, float b, float c, float d)
{
    // d is scaled along with the normal, which keeps the plane in place: (0, 0, 2, 4) becomes (0,
    // 0, 1, 2). A zero normal gives an all-zero plane instead of dividing by zero.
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
    // A visible point satisfies -w <= x <= w, so w + x and w - x are both non-negative, which are
    // row 3 plus and minus row 0. For the identity matrix the left plane is (1, 0, 0, 1), meaning
    // x >= -1. The planes lie in the matrix's input space: view space for a projection, world
    // space for projection times view.
    planes[kPlaneFrustumLeft] = CombineRows(matrix, 0, 1.0f);
    planes[kPlaneFrustumRight] = CombineRows(matrix, 0, -1.0f);
    planes[kPlaneFrustumBottom] = CombineRows(matrix, 1, 1.0f);
    planes[kPlaneFrustumTop] = CombineRows(matrix, 1, -1.0f);
    planes[kPlaneFrustumNear] = CombineRows(matrix, 2, 1.0f);
    planes[kPlaneFrustumFar] = CombineRows(matrix, 2, -1.0f);
}

Plane ExtractNearPlane(const Matrix4x4f& matrix)
{
    // Must match the near entry of ExtractProjectionPlanes. Adding row 2 assumes clip depth runs
    // from -w to w.
    return CombineRows(matrix, 2, 1.0f);
}
