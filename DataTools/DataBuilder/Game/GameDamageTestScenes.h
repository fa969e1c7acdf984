#pragma once
// The test scenes of damage to the giant (rows of the builder's test-scene
// table): a combat giant spawned when asked from "Damage Giant Spawner" on a
// straight path, the level's score keeper with its score labels, the world
// labels with the weapon-bonus label, two weapons beside the path, a house
// behind a hit override trigger, a prop group with a shader override and
// the probe; a probe that loads the playable level and follows its
// damage, labels and small behaviours; the score labels' benchmark (the
// scoring and the world labels under a camera, with the benchmark's host);
// and the score labels' faults (the same, with a text table lacking the
// score captions).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildGiantDamage(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildDamageLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildScoreLabelBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildScoreLabelFaults(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
