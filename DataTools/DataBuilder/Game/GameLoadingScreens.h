#pragma once
// The menu scene's screens after the title: the loading screen (id 1) that
// adds the playable level in the background, the in-game screen (id 2) with
// its pause button, and the pause screen (id 3) with its panel; their art
// (the two legends' icons, the pause button's icon, the panel), the
// progress bar's material on the game's progress-bar shader, their
// elements laid out for 960 x 640 and their text styles; and the column
// design's loading screen with its elements, for the column test scene.
//
// Sections: art; the centred screens; the column design.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

class MonoBehaviour;

// ---- Art ---------------------------------------------------------------------------------------------
// The bar's material: the progress-bar shader, its progress at 0.
extern const char kProgressBarMaterial[];
extern const char kSteerLegendTexture[];
extern const char kStrikeLegendTexture[];
extern const char kPauseIconTexture[];
extern const char kPausePanelTexture[];

// Into the file, once a build (a second call finds them).
void AddLoadingArt(GameBuildContext& context, const std::string& file);

// ---- The centred screens ----------------------------------------------------------------------------
// Under the root (the scene's "Interface" root, which already holds the
// title's elements and the start button's style): the loading screen's
// elements and the centred LoadingScreen (id 1, direct, sceneRoot "Menu",
// three tips); the pause button's and the pause panel's elements, the
// GameplayScreen (id 2) and the PauseScreen (id 3), both direct unless
// throughBlack. Needs the title art and the loading art in the build.
void AddLoadingScreen(GameBuildContext& context, const std::string& file, GameObject* root);
void AddPlayScreens(GameBuildContext& context, const std::string& file, GameObject* root, bool throughBlack = false);

// ---- The column design ------------------------------------------------------------------------------
// The column loading screen's elements (waiting beyond the right edge) and
// its ColumnLoadingScreen (id 1, direct) on the root; needs the column
// title's full-screen element and the start button's style.
void AddColumnLoadingScreen(GameBuildContext& context, const std::string& file, GameObject* root);
