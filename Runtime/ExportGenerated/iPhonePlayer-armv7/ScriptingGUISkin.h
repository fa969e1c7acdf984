#pragma once
// The built-in GUI skins by skin mode, for the script GUI's default skin.

#include <cstdint>

#include "Runtime/Mono/MonoIncludes.h"

const char* const kBuiltinGUISkinName = "GameSkin/GameSkin.guiskin";

// The managed skin of a skin mode: mode 0 is the built-in game skin, loaded
// from the built-in resources the first time and whenever it has gone;
// modes 1 and 2 hold none. Null for any other mode and when the resource is
// missing.
MonoObject* LoadBuiltinGUISkin(int32_t skinMode);
