#pragma once
// The test scenes of the loading, in-game and pause screens, each the
// game's own level 0 with a probe on an object of its own: the loading
// screen asked for once the title is in (its held load, its continue, its
// entrance), the same hidden again as soon as its load exists, and the
// in-game and pause screens over the playable level with a recording
// stand-in of the results screen (id 4) in the controller's list; and the
// host of the loading-screen benchmark.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildLoadingScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildLoadingHidden(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildPauseScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildLoadingBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
