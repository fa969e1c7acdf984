#pragma once
// The test scenes of the interface's helpers: the texture helpers with a
// clamped 2 x 2 texture; the scaled, shadowed labels in the game's font;
// the screen fader's timings across a level load, and its overlay over a
// GUI just under it; the rectangle animator over an interface laid out for
// 480 x 320, with an animator placed in the scene; and the world labels of
// a spawner like the playable level's under level 0's interface.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildTextureHelpers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildScaledGui(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildScreenFader(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildScreenFaderOverlay(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildRectAnimation(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildWorldLabels(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
