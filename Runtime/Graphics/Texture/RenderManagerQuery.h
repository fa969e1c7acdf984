#pragma once
// What render textures and their pool read of the render manager: the
// current camera's pixel rectangle (only while a camera renders) and the
// window rectangle the back buffer's viewport covers. The cameras install
// their implementation; until then the NullRenderManagerQuery answers: no
// current camera, an empty window.
//
// Sections: the interface; the Null answers; the installer.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

// ---- The interface ----------------------------------------------------------------------
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What a grab pass reads of the camera being rendered.
struct CurrentCameraGrabState
{
    // The camera draws this frame into a high-dynamic-range target.
    bool usingHDR = false;
    // Camera::GetScreenViewportRect with the window origin ignored.
    Rectf screenViewport;
    // Camera::GetRenderRectangle rounded to whole pixels (RectfToRectInt).
    PixelRect renderRect;
    Matrix4x4f projection;
};

class RenderManagerQuery
{
public:
    virtual ~RenderManagerQuery() = default;
    // False outside camera rendering; else the current camera's viewport in
    // pixels of its target (Camera::GetScreenViewportRect).
    virtual bool GetCurrentCameraPixelSize(float& width, float& height) = 0;
    // Already flipped for devices whose targets are upside down.
    virtual PixelRect GetWindowRect() = 0;
    // False outside camera rendering.
    virtual bool GetCurrentCameraGrabState(CurrentCameraGrabState& state) = 0;
};

// ---- The Null answers ---------------------------------------------------------------------
class NullRenderManagerQuery : public RenderManagerQuery
{
public:
    bool GetCurrentCameraPixelSize(float&, float&) override { return false; }
    PixelRect GetWindowRect() override { return PixelRect(); }
    bool GetCurrentCameraGrabState(CurrentCameraGrabState&) override { return false; }
};

// ---- The installer --------------------------------------------------------------------------
// The caller keeps ownership; null puts the Null answers back.
void SetRenderManagerQuery(RenderManagerQuery* query);
RenderManagerQuery& GetRenderManagerQuery();
bool IsRenderManagerQueryInstalled();
