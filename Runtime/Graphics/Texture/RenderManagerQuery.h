#pragma once
// What render textures and their pool read of the render manager: the
// current camera's pixel rectangle (only while a camera renders) and the
// window rectangle the back buffer's viewport covers. The cameras install
// their implementation; until then the NullRenderManagerQuery answers: no
// current camera, an empty window.
//
// Sections: the interface; the Null answers; the installer.

// ---- The interface ----------------------------------------------------------------------
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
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
};

// ---- The Null answers ---------------------------------------------------------------------
class NullRenderManagerQuery : public RenderManagerQuery
{
public:
    bool GetCurrentCameraPixelSize(float&, float&) override { return false; }
    PixelRect GetWindowRect() override { return PixelRect(); }
};

// ---- The installer --------------------------------------------------------------------------
// The caller keeps ownership; null puts the Null answers back.
void SetRenderManagerQuery(RenderManagerQuery* query);
RenderManagerQuery& GetRenderManagerQuery();
