#pragma once
// The button, toggle and label the script GUI calls natively: each is a pure
// function of the current event, capturing the mouse through the hot
// control and drawing through its style only on repaint.

#include <cstdint>

#include "Runtime/Math/Rect.h"

class GUIFrameState;
class GUIStyle;
struct GUIContent;

// The button's control-ID hint.
const std::int32_t kGUIButtonHint = 2001146706;

bool DoButton(GUIFrameState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True only on the mouse-up that completes a click.
bool DoButtonControl(GUIFrameState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style,
                     std::int32_t controlID);
bool DoToggle(GUIFrameState& state, const Rectf& rect, bool value, const GUIContent& content, const GUIStyle& style,
              std::int32_t controlID);
// Takes no control ID and never uses the event.
void DoLabel(GUIFrameState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
