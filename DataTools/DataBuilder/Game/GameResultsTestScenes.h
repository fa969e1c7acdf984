#pragma once
// The test scene of the results screen: the game's own level 0 (with its
// screens through to the results) and a probe on an object of its own, for
// the screen's reveal, texts, leaderboard buttons, continue and hand-over
// from the playable level.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildResultsScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
