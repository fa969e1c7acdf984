#pragma once
// The test scene of damage to the giant (a row of the builder's test-scene
// table): a combat giant spawned when asked from "Damage Giant Spawner" on a
// straight path, the level's score keeper with its score labels, the world
// labels with the weapon-bonus label, a weapon lying ahead and the probe.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildGiantDamage(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
