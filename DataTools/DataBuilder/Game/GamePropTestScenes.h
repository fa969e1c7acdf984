#pragma once
// Test scenes of the playable level's props and of the animation state
// overlay.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A probe that loads the playable level and reads its props, its flags, its
// rolling cart and its giant's attack parts, stops the giant within reach
// of House 1 and logs the sequences the shell's taps start.
GameObject* BuildLevelProps(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
