#pragma once
// The game's look, in "sharedassets0.assets": its GUI skin "GameGUISkin" (a
// script object of the engine's GUISkin class, through the built-in script
// asset "GUISkin") with the built-in styles over warm textures of its own,
// the dynamic font "DejaVu Sans" (its glyphs from the system's DejaVu Sans)
// and the custom styles that elements of style kind 7 take by their id;
// the textures of the interface manager's edit overlay: the outlines, the
// grid lines and the pivot and anchor handles; and the mute button's icons.
//
// Sections: names; making them.

#include <string>

#include "DataTools/DataBuilder/Game/GameFieldTable.h"
#include "DataTools/DataBuilder/Game/GameSceneKit.h"
#include "Runtime/Math/Color.h"

// ---- Names ----------------------------------------------------------------------------------------
extern const char kGameSkinName[];
extern const char kGameFontName[];
// The overlay's textures: a 16 x 16 outline with a one-pixel frame (drawn
// with 4-pixel borders), a 32 x 32 selected outline with a two-pixel frame
// (drawn with 8-pixel borders, the drag handles' width), a 2 x 2 grid line
// and two 8 x 8 white handles with a black edge that their colours tint.
extern const char kOutlineTexture[];
extern const char kSelectedOutlineTexture[];
extern const char kGridLineTexture[];
extern const char kPivotHandleTexture[];
extern const char kAnchorHandleTexture[];
// The mute button's two 64 x 64 icons: a speaker with sound waves on green,
// a speaker crossed out on red, each opaque to a dark two-pixel edge.
extern const char kSoundOnTexture[];
extern const char kSoundOffTexture[];

// The screens' two text colours: a warm white and a gold.
extern const ColorRGBAf kGameTextWhite;
extern const ColorRGBAf kGameTextGold;

// A text style in the game's font, centred in its rectangle.
GameStyleLook GameCentredTextLook(const std::string& name, int fontSize, const ColorRGBAf& color);

// ---- Making them ------------------------------------------------------------------------------------
// The skin, its font and textures, and the overlay's textures, into the
// file; the built-in skin must be made first (its script asset is the
// skin's). A part that cannot be made fails the build.
void AddGameLook(GameBuildContext& context, const std::string& file);
