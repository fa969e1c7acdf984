#pragma once
// What the GUI clip stack asks of the cameras' screen utilities when it loads
// the device for a repaint: the size of the render target, the viewport from
// a rectangle and the pixel projection of a rectangle. The GUI's module fills
// the record with the cameras' utilities when it starts; while the record is empty the clip stack reads
// the screen manager's size and leaves the device's viewport and projection
// alone (it still writes the clip-texture matrix).

struct Rectf;
class Matrix4x4f;

struct GUIScreenQueries
{
    // Pixel size of the active render texture, else of the screen.
    void (*getRenderTargetSize)(int& width, int& height);
    // SetGUIViewportFromRect.
    void (*setGUIViewportFromRect)(const Rectf& rect);
    // MakeOrthoFromRect (near -1, far 100).
    void (*makeOrthoFromRect)(const Rectf& rect, Matrix4x4f& out);
    // ApplyHalfTexelOffset.
    void (*applyHalfTexelOffset)(bool flip, Matrix4x4f& matrix);
};

// Null empties the record again. Main thread only.
void SetGUIScreenQueries(const GUIScreenQueries* queries);
// Every member is null while the record is empty.
const GUIScreenQueries& GetGUIScreenQueries();
