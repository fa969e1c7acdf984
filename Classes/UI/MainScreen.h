#pragma once
// The device's main screen: its bounds in points, always in portrait form
// (width <= height), and its scale. Set by the shell from the command line's
// --screen, else from the player settings' default size.

#include "Classes/UI/ViewGeometry.h"

// Any order of width and height: the portrait form is kept. Zero clears it.
void SetMainScreenSize(int width, int height);
// Bounds at the origin; all zero before a size is set.
ViewRect GetMainScreenBounds();
// The screen's scale (the command line's --content-scale, else 1).
float GetMainScreenScale();
