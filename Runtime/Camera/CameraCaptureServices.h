#pragma once
// What a super-size screen capture asks of the cameras: the window, the
// on-screen cameras by instance ID, each camera's viewport and projection,
// and drawing the on-screen cameras again for each tile.

#include <cstdint>

#include "Runtime/GfxDevice/CaptureServices.h"

// The render manager's window rectangle (empty without a render manager).
Rectf GetCaptureWindowRect();
void GetCaptureCameraIDs(dynamic_array<std::int32_t>& cameras);
// The live camera of the ID, else null (a destroyed camera is not loaded
// again). The view is shared: use it before resolving the next camera.
SuperSizeCamera* ResolveCaptureCamera(std::int32_t camera);
void RenderCaptureCameras();
