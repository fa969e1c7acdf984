#pragma once
// The test scenes of the results screen, each the game's own level 0 (with
// its screens through to the results) and a probe on an object of its own:
// the results screen's reveal, texts, leaderboard buttons, continue and
// hand-over from the playable level; and the host of the results-screen
// benchmark.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildResultsScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildResultsBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
