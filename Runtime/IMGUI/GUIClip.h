#pragma once
// GUIClipState: the GUI's stack of nested clip rectangles and its matrix.
// Every push, pop or matrix change re-expresses the current event's mouse
// position and delta in the new local coordinates and recomputes the visible
// rectangle; on a repaint it also loads the device with the clip's pixel
// projection and the clip-texture matrix the GUI shaders fade by (clipping is
// per pixel through a texture, not by scissoring).
//
// Sections: the stack entry; the state; the point transforms.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

struct NativeGUIEvent;

// ---- The stack entry ----------------------------------------------------------------------
struct GUIClip
{
    // In GUI space (before the matrix), cut to the parent's.
    Rectf physicalRect;
    // As pushed, relative to the parent.
    Rectf screenRect;
    // As pushed, plus what the parent cut off on the left or top (negative).
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

// ---- The state ------------------------------------------------------------------------------
class GUIClipState
{
public:
    GUIClipState();

    void BeginOnGUI(NativeGUIEvent& event);
    // Leaves the event in screen coordinates.
    void EndOnGUI(NativeGUIEvent& event);
    void EndThroughException();

    void Push(NativeGUIEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset,
              const Vector2f& renderOffset, bool resetOffset);
    void Pop(NativeGUIEvent& event);
    void SetMatrix(NativeGUIEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    // The event's mouse position in screen coordinates, before the matrix and the clips.
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

    Vector2f Clip(const Vector2f& point) const;
    Vector2f Unclip(const Vector2f& point) const;
    Rectf UnclipRect(const Rectf& rect) const;

    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInsideClip() const { return m_MouseInsideClip != 0; }
    int GetClipCount() const { return static_cast<int>(m_Clips.size()); }
    const GUIClip& GetTopClip() const { return m_Clips.back(); }

private:
    void Apply(NativeGUIEvent& event, const GUIClip& top);
    void LoadDeviceForRepaint(const GUIClip& top);

    dynamic_array<GUIClip> m_Clips;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    // -1 true, 0 false.
    int m_MouseInsideClip;
};

// ---- The point transforms -------------------------------------------------------------------
// (p.x, p.y, 0, 1) through the matrix, divided by w; (0, 0) when |w| <= 1e-7.
Vector2f TransformGUIPoint(const Matrix4x4f& matrix, const Vector2f& point);
// The matrix that maps rect onto texels 1/16 to 15/16 of the 16x16 clip texture.
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect);
// Loads the device's clip-texture matrix for rect (in the clip's local
// coordinates); nothing without a device.
void SetGUIClipRect(const Rectf& rect);
