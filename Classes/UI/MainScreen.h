#pragma once
// The device's main screen: its bounds in points, always in portrait form
// (width <= height), and its scale. Set by the shell from the command line's
// --screen, else from the player settings' default size.

#include "Classes/UI/ViewGeometry.h"

// Any order of width and height: the portrait form is kept. Zero clears it.
void SetMainScreenSize(int width, int height);
// The player settings' default size as the main screen's, each side 1 to
// 8192 points as --screen takes it; a size no screen has (damaged settings)
// gives the settings' own default, 1024 x 768, and false.
bool SetMainScreenSizeFromSettings(int width, int height);
// Bounds at the origin; all zero before a size is set.
ViewRect GetMainScreenBounds();
// The screen's scale (the command line's --content-scale, else 1).
float GetMainScreenScale();
