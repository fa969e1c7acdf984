#pragma once
// The test scenes of the HUD and the fades (rows of the builder's test-scene
// table): the HUD with a probe giant's spawner, its relay and a score
// keeper; the HUD without a spawner; two cameras side by side (the right
// one's mask holds the camera fade's excluded layer) over a cube of two
// materials for the fades; the same with fade shader texts the parser
// refuses; the playable level added to level 0's interface; and one
// camera over a cube with the camera fade's benchmark host.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildHud(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildHudWithoutSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildFades(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildFadesBadShader(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Level 0's interface and a probe that adds the playable level and watches its HUD.
GameObject* BuildHudLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// One camera over a cube, with the host the camera fade's benchmark calls.
GameObject* BuildFadeBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
