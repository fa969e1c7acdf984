#pragma once
// The built-in GUI skin of "ovana default resources": the script asset
// "GameSkin/GameSkin.guiskin" (a script object of the engine's GUISkin
// class, through the built-in script asset "GUISkin") and its 26 nine-slice
// textures, drawn here, at the path IDs the built-in resource manager names
// them by. Without the managed runtime the skin is written without its styles.

#include <string>

class DemoDataBuild;

void AddBuiltinGUISkin(DemoDataBuild& build, const std::string& fileName);
