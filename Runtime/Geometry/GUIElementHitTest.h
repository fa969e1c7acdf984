#pragma once
// The hit test of a screen-space GUI element against its screen rectangle.

#include "Runtime/Math/Rect.h"

// True when the point (screen pixels) lies on the element's screen rectangle:
// the left and bottom edges count, the right and top edges do not, so an
// element of width or height 0 is never hit. GUIElement::HitTest asks the
// element for its rectangle for the camera and answers with this test.
inline bool HitTestScreenRect(const Rectf& screenRect, float x, float y)
{
    return screenRect.Contains(x, y);
}
