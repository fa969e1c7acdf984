/*
 * Runs the button, toggle and label of an immediate-mode GUI, where one call handles one event. On
 * a repaint a control draws itself and returns; on other events the button and toggle hand the
 * event type for their control to a shared click handler. A press and its release arrive as
 * separate events, joined only by the shared hotControl, so a control needs the same ID in both.
 * Events that a control handles are marked used. The label takes no ID and acts on repaints alone.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
bool Inside(const Rectf& r, const Vector2f& m)
{
    return r.x <= m.x && m.x < r.x + r.width && r.y <= m.y && m.y < r.y + r.height;
}

// The shared mouse handling of the button and the toggle; clicked is set on
// the mouse-up that completes a click.
void HandleClick(GUIFrameState& state, NativeGUIEvent& event, int type, const Rectf& rect, std::int32_t controlID,
                 bool& clicked)
{
    std::int32_t& hot = GetControlIDState().hotControl;
    clicked = false;
    switch (type)
    {
    case kGUIMouseDown:
        if (Inside(rect, event.mousePosition))
        {
            // Claiming the hot control here is what lets a later drag or release be recognized as
            // belonging to this press.
            hot = controlID;
            event.type = kGUIUsed;
        }
        break;
    case kGUIMouseUp:
        if (hot == controlID)
        {
            // Released even when the mouse has left the rectangle, or the control would stay hot;
            // only the click is dropped then.
            hot = 0;
            event.type = kGUIUsed;
            if (Inside(rect, event.mousePosition))
            {
                state.changed = 1;
                clicked = true;
            }
        }
        break;
    case kGUIMouseDrag:
        if (hot == controlID)
            event.type = kGUIUsed;
        break;
    default:
        break;
    }
}
} // namespace

bool DoButton(GUIFrameState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const std::int32_t id = state.GetControlID(kGUIButtonHint, kGUIFocusPassive, rect);
    return DoButtonControl(state, rect, content, style, id);
}

bool DoButtonControl(GUIFrameState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style,
                     std::int32_t controlID)
{
    NativeGUIEvent& event = state.GetEvent();
    const int type = GetGUIEventTypeForControl(state, event, controlID);
    if (type == kGUIRepaint)
    {
        style.DrawForControl(state, rect, content, controlID, false);
        return false;
    }
    bool clicked = false;
    HandleClick(state, event, type, rect, controlID, clicked);
    return clicked;
}

bool DoToggle(GUIFrameState& state, const Rectf& rect, bool value, const GUIContent& content, const GUIStyle& style,
              std::int32_t controlID)
{
    NativeGUIEvent& event = state.GetEvent();
    const int type = GetGUIEventTypeForControl(state, event, controlID);
    if (type == kGUIRepaint)
    {
        style.DrawForControl(state, rect, content, controlID, value);
        return value;
    }
    bool clicked = false;
    HandleClick(state, event, type, rect, controlID, clicked);
    // The flipped value is returned once, on the completing mouse-up, so the caller must store it
    // and pass it in next time.
    return clicked ? !value : value;
}

void DoLabel(GUIFrameState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    NativeGUIEvent& event = state.GetEvent();
    if (event.type != kGUIRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    // The visible rectangle is tested too, so a part of the label cut off by the clip shows no
    // tooltip.
    if (content.tooltip.length != 0 && Inside(rect, event.mousePosition) &&
        Inside(state.clipState.GetVisibleRect(), event.mousePosition))
        state.SetMouseTooltip(content.tooltip);
}
