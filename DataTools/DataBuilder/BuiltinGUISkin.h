#pragma once
// The built-in GUI skin of "ovana default resources": the script asset
// "GameSkin/GameSkin.guiskin" (a script object of the engine's GUISkin
// class, through the built-in script asset "GUISkin") and its 26 nine-slice
// textures, drawn here, at the path IDs the built-in resource manager names
// them by. Without the managed runtime the skin is written without its styles.
//
// Sections: the built-in skin; what other skins are made of too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"

class DemoDataBuild;
class GUIStyle;
class Texture2D;

// ---- The built-in skin ------------------------------------------------------------------------------
void AddBuiltinGUISkin(DemoDataBuild& build, const std::string& fileName);

// ---- What other skins are made of too ----------------------------------------------------------
// A 16 x 16 nine-slice picture with a 4-pixel frame (RGBA 32): a one-pixel
// edge, then the fill with a slight top-to-bottom shade.
const int kSkinTextureSize = 16;
std::vector<std::uint8_t> DrawSkinNineSlice(const std::uint8_t fill[4], const std::uint8_t edge[4]);
// The texture names, without a prefix, that the built-in styles draw their
// states with ("box", "button hover", ...), in the skin's order.
std::vector<std::string> SkinTextureNames();
// Fills every built-in style of a bound GUISkin script object (made with its
// constructor when null) with the built-in looks, each state's background
// the texture of that name.
void FillSkinStyles(MonoObject* skin, const std::map<std::string, Texture2D*>& textures);
// The style a field of the skin holds, made with its constructor when null; null when there is none.
GUIStyle* SkinFieldStyle(MonoObject* skin, const char* fieldName);
