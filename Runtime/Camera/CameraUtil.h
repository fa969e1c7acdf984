#pragma once
// Small screen-space and matrix helpers shared by the cameras and the code
// that draws outside them: float rectangles to device rectangles, the flip
// for targets whose vertical axis runs the other way, and frustum planes.
//
// Sections: rectangles; screen-space projections; device matrices; planes.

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

// ---- Screen-space projections -----------------------------------------------------------------
// The half-texel shift of devices that need it (none on OpenGL ES).
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix);
// A 0..1 orthographic projection and identity view for full-screen blits.
void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool skipOffset);
// An orthographic projection of the rectangle, near -1 and far 100.
Matrix4x4f MakeOrthoFromRect(const Rectf& rect);
void LoadPixelOrthoMatrix(const Rectf& rect, GfxDevice& device, bool identityView, bool flip);
// The rectangle rounded, flipped if needed, as the device viewport.
void SetGUIViewportFromRect(const Rectf& rect);
// Viewport and pixel projection over the render manager's window rectangle.
void SetupScreenSpaceDrawing();

// ---- Device matrices ----------------------------------------------------------------------
// Saved and restored as a pair around temporary drawing (skybox, blits).
struct DeviceMatrices
{
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};
void SaveDeviceMatrices(DeviceMatrices& matrices);
// The view first (setting it resets the world matrix), then the world and
// the projection; then the camera's world clip planes again.
void RestoreDeviceMatrices(const DeviceMatrices& matrices);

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
