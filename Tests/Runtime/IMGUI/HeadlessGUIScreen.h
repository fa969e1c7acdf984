#pragma once
// The GUI's screen queries for a headless frame of one fixed size: the GUI
// golden tests draw into a frame they read back, not into a window.

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/IMGUI/GUIScreenQueries.h"

template <int Width, int Height>
const GUIScreenQueries& HeadlessGUIScreen()
{
    struct Frame
    {
        static void TargetSize(int& width, int& height)
        {
            width = Width;
            height = Height;
        }
        static void Ortho(const Rectf& rect, Matrix4x4f& out) { out = MakeOrthoFromRect(rect); }
    };
    static const GUIScreenQueries queries = {&Frame::TargetSize, &SetGUIViewportFromRect, &Frame::Ortho,
                                             &ApplyHalfTexelOffset};
    return queries;
}
