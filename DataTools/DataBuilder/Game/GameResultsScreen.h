#pragma once
// The menu scene's results screen (id 4): its art (the frame, the objective
// column's slot and the objective buttons' four looks), its sounds (the
// score count, looped on the screen's own AudioPlayer, the stamp of a table
// value, an objective met and one not met; the screens' click), its text
// styles and style holders, and its elements laid out for 960 x 640 about
// the screen's centre.
//
// Sections: art and sound; the screen.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

class MonoBehaviour;

// ---- Art and sound -----------------------------------------------------------------------------------
extern const char kResultsFrameTexture[];
extern const char kResultsSlotTexture[];
extern const char kResultsMetTexture[];
extern const char kResultsMetSelectedTexture[];
extern const char kResultsFailedTexture[];
extern const char kResultsFailedSelectedTexture[];
extern const char kResultsCountAsset[];
extern const char kResultsStampAsset[];
extern const char kResultsMetAsset[];
extern const char kResultsFailedAsset[];

// Into the file, once a build (a second call finds them).
void AddResultsArt(GameBuildContext& context, const std::string& file);

// ---- The screen ------------------------------------------------------------------------------------------
// Under the root (the scene's "Interface" root, which already holds the
// start button's style): the screen's elements, its objective style holder
// and count player on objects of their own, and the ResultsScreen (id 4,
// direct, as the in-game screen is, so that the switch to it takes 0.2 s).
// Needs the results art in the build.
MonoBehaviour* AddResultsScreen(GameBuildContext& context, const std::string& file, GameObject* root);
