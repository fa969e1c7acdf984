#pragma once
// The render-loop driver as the camera sees it: one render loop per camera,
// drawing the camera's visible nodes with the rendering path's loop.

#include "Runtime/Camera/Culler.h"

class Camera;
class RenderLoop;
class RenderTexture;

RenderLoop* CreateRenderLoop(Camera& camera);
// Null is ignored.
void DeleteRenderLoop(RenderLoop* loop);
// Path 0 vertex-lit, 1 forward, 2 pre-pass (never chosen on this platform).
void DoRenderLoop(RenderLoop& loop, int renderingPath, VisibleNodes& nodes);
// One chain of the camera's image filters: the after-opaque one (opaque
// only, from the driver) or the final one (from the camera, which returns
// both filter textures). The target is the camera's, null for the back buffer.
void DoRenderImageFilters(RenderLoop& loop, RenderTexture* target, bool opaqueOnly);
// The textures grab passes took during the camera go back to the pool.
// Called also after a script destroyed the camera (and the loop): it must
// not read the loop.
void CleanupAfterRenderLoop(RenderLoop& loop);

// True only while a vertex-lit loop draws its entries; the OpenGL ES 1.x
// device then skips texture combiners equal to the last ones.
void SetVertexLitLoopActive(bool active);
bool IsVertexLitLoopActive();
