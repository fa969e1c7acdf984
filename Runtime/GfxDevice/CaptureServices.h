#pragma once
// CaptureServices: what a screen capture and the quality levels ask of the
// cameras and their window: the window, the on-screen cameras by instance
// ID, each camera's viewport and projection, drawing the cameras again for
// each tile, and rebuilding the window's drawing surface. Provided by the
// cameras' module from its install; until then the NullCaptureServices
// answers: the window is empty (so a capture fails) and no camera exists.
//
// Sections: what a super-size capture changes of a camera; the interface; the installer.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- What a super-size capture changes of a camera ----------------------------------------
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

// ---- The interface -------------------------------------------------------------------------
// Objects are named by instance ID and may be gone between calls.
class CaptureServices
{
public:
    virtual ~CaptureServices() = default;
    // An empty rectangle makes a capture fail.
    virtual Rectf GetWindowRect() = 0;
    // The render manager's on-screen cameras, in list order.
    virtual void GetOnScreenCameras(dynamic_array<std::int32_t>& cameras) = 0;
    virtual SuperSizeCamera* ResolveCamera(std::int32_t camera) = 0;
    virtual void RenderCameras() = 0;
    // Requests the current resolution again so the drawing surface is rebuilt.
    virtual void RequestSurfaceRebuild() = 0;
};

class NullCaptureServices : public CaptureServices
{
public:
    Rectf GetWindowRect() override { return Rectf(); }
    void GetOnScreenCameras(dynamic_array<std::int32_t>&) override {}
    SuperSizeCamera* ResolveCamera(std::int32_t) override { return nullptr; }
    void RenderCameras() override {}
    void RequestSurfaceRebuild() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullCaptureServices back.
void SetCaptureServices(CaptureServices* services);
// The installed services, else the NullCaptureServices.
CaptureServices& GetCaptureServices();
bool IsCaptureServicesInstalled();
