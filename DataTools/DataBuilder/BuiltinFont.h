#pragma once
// The built-in font of "ovana default resources", "Arial.ttf": a dynamic
// font named "Arial" without font data (its glyphs come from the system
// fonts, DejaVu Sans on Linux), its material and its alpha texture, stored
// at the path IDs the built-in resource manager names them by.

#include <string>

class DemoDataBuild;

void AddBuiltinFont(DemoDataBuild& build, const std::string& fileName);
