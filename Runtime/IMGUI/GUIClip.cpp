// Sections: point transforms; begin and end; push, pop and matrix; queries;
// applying a change (mouse, visible rectangle, device).

#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIScreenQueries.h"
#include "Runtime/IMGUI/NativeGUIEvent.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Under the base entry local coordinates equal screen coordinates.
const GUIClip kBaseClip = {Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f),
                           Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), Vector2f(10000.0f, 10000.0f),
                           Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f)};

// floor(v + 0.5), by the truncating form the pixel snapping uses everywhere.
int NearestInt(float v)
{
    // The cast truncates toward zero, so a negative sum is first lowered by just under 1: -1.2
    // gives -0.7, then about -1.7, and so -1. A plain cast would give 0.
    float sum = v + 0.5f;
    if (sum < 0.0f)
        sum -= 0.99999994f;
    return static_cast<int>(sum);
}

unsigned RoundedSize(float size)
{
    // Negative sizes are raised to 0 first, because converting a negative float to unsigned is
    // undefined. 2.5 rounds up to 3.
    return static_cast<unsigned>(std::max(0.0f, size) + 0.5f);
}
}

// ---- Point transforms --------------------------------------------------------------------------
Vector2f TransformGUIPoint(const Matrix4x4f& m, const Vector2f& p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& r)
{
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f m;
    m.SetZero();
    // The factor 0.875 is 14/16, the span between the two border texels, and 0.0625 is 1/16. For x
    // = 20 and width 100 the scale is 0.00875 and the offset -0.1125, so 20 maps to 0.0625 and 120
    // to 0.9375.
    m.Get(0, 0) = r.width > 0.0f ? 0.875f / r.width : infinity;
    m.Get(1, 1) = r.height > 0.0f ? 0.875f / r.height : infinity;
    m.Get(0, 3) = 0.0625f - m.Get(0, 0) * r.x;
    m.Get(1, 3) = 0.0625f - m.Get(1, 1) * r.y;
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    m.Get(3, 3) = 1.0f;
    return m;
}

GUIClipState::GUIClipState() : m_MouseInsideClip(0)
{
}

// ---- Begin and end ----------------------------------------------------------------------------
void GUIClipState::BeginOnGUI(NativeGUIEvent& event)
{
    // Both mouse points are kept in screen coordinates for the whole event, because Apply derives
    // the local values from them afresh and so builds up no error over nested pushes and pops.
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Clips.clear();
    m_Clips.push_back(kBaseClip);
    Apply(event, m_Clips.back());
}

void GUIClipState::EndOnGUI(NativeGUIEvent& event)
{
    // Balance is not checked for an ignored or used event, whose handling may have stopped between
    // a push and its pop.
    const bool checked = event.type != kGUIIgnore && event.type != kGUIUsed;
    if (checked && m_Clips.size() != 1)
    {
        if (m_Clips.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // An ignored or used event may end with the stack already emptied; there
    // is nothing to pop then.
    if (!m_Clips.empty())
        m_Clips.pop_back();
    // The last position was stored as position minus delta, so this difference gives back the
    // delta the event came with.
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
    event.mousePosition = m_AbsoluteMousePosition;
}

// Drops all entries without a balance error and leaves the event as it is; BeginOnGUI sets the
// stack up again.
void GUIClipState::EndThroughException()
{
    m_Clips.clear();
}

// ---- Push, pop and matrix ------------------------------------------------------------------------
void GUIClipState::Push(NativeGUIEvent& event, const Rectf& r, const Vector2f& scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Clips.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClip parent = m_Clips.back();
    const Rectf& p = parent.physicalRect;
    Vector2f scroll = scrollOffset;

    // The new rectangle is relative to the parent's scrolled content, so the parent's corner and
    // scroll offset bring it into GUI space.
    float x = r.x + p.x + parent.scrollOffset.x;
    if (x < p.x)
    {
        // What is cut off on the left goes into the scroll offset, so local 0 stays at the uncut
        // edge. With the parent at 100, no scroll and r.x = -30, x is 70: the clip starts at 100
        // with scroll -30, and GUI position 100 is local 30.
        scroll.x += x - p.x;
        x = p.x;
    }
    float y = r.y + p.y + parent.scrollOffset.y;
    if (y < p.y)
    {
        scroll.y += y - p.y;
        y = p.y;
    }
    // Right and bottom are cut from the unclamped edges, so the part lost on the left is not added
    // back on the right.
    const float right = std::min(r.x + r.width + p.x + parent.scrollOffset.x, p.x + p.width);
    const float bottom = std::min(r.y + r.height + p.y + parent.scrollOffset.y, p.y + p.height);

    GUIClip clip;
    // A rectangle wholly outside its parent would get a negative size; the max turns that into an
    // empty one, which is still pushed so that its Pop stays balanced.
    clip.physicalRect = Rectf(x, y, std::max(right, x) - x, std::max(bottom, y) - y);
    clip.screenRect = r;
    clip.scrollOffset = scroll;
    clip.globalScrollOffset = parent.globalScrollOffset + scroll;
    // A reset offset starts from this clip's own unscrolled corner instead of adding to the
    // parent's. The device setup subtracts the offset from the physical corner.
    clip.renderOffset = resetOffset ? Vector2f(x + scroll.x + renderOffset.x, y + scroll.y + renderOffset.y)
                                    : parent.renderOffset + renderOffset;
    m_Clips.push_back(clip);
    Apply(event, m_Clips.back());
}

void GUIClipState::Pop(NativeGUIEvent& event)
{
    // The base entry stays on the stack until EndOnGUI, so one Pop too many reports an error and
    // changes nothing.
    if (m_Clips.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Clips.pop_back();
    Apply(event, m_Clips.back());
}

void GUIClipState::SetMatrix(NativeGUIEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // The inverse is computed before anything is stored, so a rejected matrix leaves the old
    // matrix and its inverse in place as a matching pair.
    if (!InvertMatrix4x4_Full(matrix.GetPtr(), inverse.GetPtr()))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Clips.empty())
        Apply(event, m_Clips.back());
}

// ---- Queries ---------------------------------------------------------------------------------------
Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    if (m_Clips.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClip& top = m_Clips.back();
    // The clips live in GUI space, before the matrix, so the screen point is taken back through
    // the inverse before the offsets come off.
    const Vector2f q = TransformGUIPoint(m_InverseMatrix, point);
    return Vector2f(q.x - top.physicalRect.x - top.scrollOffset.x, q.y - top.physicalRect.y - top.scrollOffset.y);
}

Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Clips.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClip& top = m_Clips.back();
    const Vector2f q = TransformGUIPoint(m_Matrix, point);
    return Vector2f(q.x + top.scrollOffset.x + top.physicalRect.x, q.y + top.scrollOffset.y + top.physicalRect.y);
}

// The matrix is not applied, so the result is in GUI space, like physicalRect.
Rectf GUIClipState::UnclipRect(const Rectf& r) const
{
    if (m_Clips.empty())
        return Rectf();
    const GUIClip& top = m_Clips.back();
    return Rectf(r.x + top.scrollOffset.x + top.physicalRect.x, r.y + top.scrollOffset.y + top.physicalRect.y,
                 r.width, r.height);
}

// ---- Applying a change ---------------------------------------------------------------------------------
void GUIClipState::Apply(NativeGUIEvent& event, const GUIClip& top)
{
    // Clip reads the last stack entry, so top must be that entry, already pushed or left over
    // after a pop.
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    const Vector2f q = TransformGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    const Rectf& p = top.physicalRect;
    // The left and top edges are inside, the right and bottom ones outside, so adjoining clips
    // never both claim the mouse.
    const bool inside = p.x <= q.x && q.x < p.x + p.width && p.y <= q.y && q.y < p.y + p.height;
    m_MouseInsideClip = inside ? -1 : 0;
    // Both points go through the same clip, so its offset cancels and only the matrix counts: at a
    // GUI scale of 2, a move of 10 pixels gives a delta of 5. A delta event keeps the value it
    // has.
    if (event.type != kGUIDeltaEvent)
        event.delta = event.mousePosition - Clip(m_AbsoluteLastMousePosition);

    // This is the physical rectangle in local coordinates: a scroll of -30 makes the visible part
    // start at 30. It must be set before the device is loaded, which reads it.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, p.width, p.height);
    if (event.type == kGUIRepaint)
        LoadDeviceForRepaint(top);
}

void GUIClipState::LoadDeviceForRepaint(const GUIClip& top)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const GUIScreenQueries& screen = GetGUIScreenQueries();
    const Rectf& p = top.physicalRect;

    // Origin and size are snapped to whole pixels.
    const int x0 = NearestInt(p.x - top.renderOffset.x);
    const int y0 = NearestInt(p.y - top.renderOffset.y);
    const unsigned w = RoundedSize(p.width);
    const unsigned h = RoundedSize(p.height);

    int targetWidth = 0;
    int targetHeight = 0;
    // The query, when set, takes precedence over the screen manager; with neither, the size stays
    // 0 and the projection is left alone.
    if (screen.getRenderTargetSize != nullptr)
        screen.getRenderTargetSize(targetWidth, targetHeight);
    else if (ScreenManager* manager = GetScreenManagerPtr())
    {
        targetWidth = manager->GetWidth();
        targetHeight = manager->GetHeight();
    }

    // A target of no size has no pixels to project onto; only the clip
    // texture is kept current then.
    if (targetWidth > 0 && targetHeight > 0 && screen.setGUIViewportFromRect != nullptr &&
        screen.makeOrthoFromRect != nullptr)
    {
        // The scale by clip size over target size is undone by an ortho rectangle of clip size, so
        // the whole target stays addressable. For a clip at 100, 500 wide on a 1000 target, local
        // 0 becomes 0.5 * 100 = 50, a tenth of the 500 span, and so lands on pixel 100.
        const float sx = static_cast<float>(w) / static_cast<float>(targetWidth);
        const float sy = static_cast<float>(h) / static_cast<float>(targetHeight);
        const Vector2f origin = TransformGUIPoint(m_Matrix, Vector2f(static_cast<float>(x0), static_cast<float>(y0)));
        Matrix4x4f a;
        a.SetIdentity();
        a.Get(0, 0) = sx;
        a.Get(1, 1) = sy;
        a.Get(0, 3) = origin.x * sx;
        a.Get(1, 3) = origin.y * sy;

        screen.setGUIViewportFromRect(
            Rectf(0.0f, 0.0f, static_cast<float>(targetWidth), static_cast<float>(targetHeight)));

        const Vector2f q = TransformGUIPoint(m_Matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
        Matrix4x4f b;
        MultiplyMatrices4x4(&a, &m_Matrix, &b);
        const float fw = std::floor(p.width + 0.5f);
        const float fh = std::floor(p.height + 0.5f);
        const float left = q.x * sx;
        const float right = q.x * sx + fw;
        const float bottom = q.y * sy + fh;
        const float topEdge = q.y * sy;

        Matrix4x4f ortho;
        // The rectangle starts at the bottom edge with a negative height, because y grows downward
        // in the GUI.
        screen.makeOrthoFromRect(Rectf(left, bottom, right - left, topEdge - bottom), ortho);
        Matrix4x4f projection;
        MultiplyMatrices4x4(&ortho, &b, &projection);
        if (screen.applyHalfTexelOffset != nullptr)
            screen.applyHalfTexelOffset(true, projection);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(Matrix4x4f());
    }
    SetGUIClipRect(m_VisibleRect);
}

void SetGUIClipRect(const Rectf& rect)
{
    if (IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kShaderMatGUIClip, MakeGUIClipTextureMatrix(rect));
}
