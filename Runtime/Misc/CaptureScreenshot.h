#pragma once
// Screenshots asked for by scripts: the request is queued, performed by the app
// shell while it presents the next frame, and written as a PNG file into the
// application's documents folder by a background thread. A super-size capture
// draws the scene factor x factor times with sub-pixel shifted projections and
// interleaves the tiles into one image of factor times the window size.
//
// Sections: what a super-size capture needs of its neighbours; the request.

#include <cstdint>
#include <string>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- What a super-size capture needs of its neighbours -------------------------------
class SuperSizeCamera
{
public:
    virtual ~SuperSizeCamera() = default;
    virtual Rectf GetNormalizedViewportRect() = 0;
    virtual void SetNormalizedViewportRect(const Rectf& rect) = 0;
    // The projection is recomputed from the camera's own settings again.
    virtual void ResetToImplicitProjection() = 0;
    virtual Rectf GetScreenViewportRect() = 0;
    virtual bool IsOrthographic() = 0;
    virtual Matrix4x4f GetProjectionMatrix() = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& projection) = 0;
};

class SuperSizeTexture
{
public:
    virtual ~SuperSizeTexture() = default;
    virtual float GetMipBias() = 0;
    virtual void SetMipBias(float bias) = 0;
    virtual bool HasMipMap() = 0;
    // Filter, anisotropy, mip bias and wrap go to the device texture.
    virtual void ApplySettings() = 0;
};

// The render manager, cameras, textures, texture settings and GUI as a capture
// uses them; objects are named by instance ID and may be gone between calls.
class ScreenCaptureServices
{
public:
    virtual ~ScreenCaptureServices() = default;
    virtual Rectf GetWindowRect() = 0;
    // The render manager's on-screen cameras, in list order.
    virtual void GetOnScreenCameras(dynamic_array<std::int32_t>& cameras) = 0;
    virtual SuperSizeCamera* ResolveCamera(std::int32_t camera) = 0;
    // Every loaded texture (class 27 and derived).
    virtual void FindTextures(dynamic_array<std::int32_t>& textures) = 0;
    virtual SuperSizeTexture* ResolveTexture(std::int32_t texture) = 0;
    virtual void GetAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetAnisoLimits(int minimum, int maximum) = 0;
    virtual void RenderCameras() = 0;
    virtual void RepaintGUI() = 0;
};
// Null (the default) makes every capture fail; the caller keeps ownership.
void SetScreenCaptureServices(ScreenCaptureServices* services);

// ---- The request ---------------------------------------------------------------------
const int kMaxScreenshotSuperSize = 16;

// fileName is taken inside the documents folder; a name with a ".." folder is
// refused. A second request before the capture replaces the first.
void QueueScreenshot(const std::string& fileName, int superSize);
bool IsScreenshotQueued();
// The queued full path and factor (tests and diagnostics).
const std::string& GetQueuedScreenshotPath();
int GetQueuedScreenshotSuperSize();

// Called while presenting, with the framebuffer holding the finished frame bound.
void UpdateCaptureScreenshot();
// Waits until a running write has finished.
void WaitForScreenshotWriter();

// Where tile (tileX, tileY) of a super-size capture puts its pixel (column, row).
inline void SuperSizeResultPixel(int column, int row, int tileX, int tileY, int superSize, int& outColumn, int& outRow)
{
    outColumn = column * superSize + tileX;
    outRow = row * superSize + tileY;
}

// The camera's projection shifted by a sub-pixel offset (dx, dy) in pixels of a
// viewport w x h.
Matrix4x4f OffsetProjectionForTile(const Matrix4x4f& projection, bool orthographic, float dx, float dy, float width,
                                   float height);
