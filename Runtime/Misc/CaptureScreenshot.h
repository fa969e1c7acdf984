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

#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/GUIRepaint.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- What a super-size capture needs of its neighbours -------------------------------
// The render manager, cameras, textures, texture settings and GUI, reached
// through the cameras' capture services (CaptureServices.h), the textures'
// (TextureServices.h) and the GUI's repaint (GUIRepaint.h); without the
// cameras' every capture fails.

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
