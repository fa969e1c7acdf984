#pragma once
// The test scenes of the giant's rage (rows of the builder's test-scene
// table): a rage giant standing on a straight path with its points table,
// world labels, interface and a spawner that never spawns; the same level
// without world labels; auras before and after a spawned giant; a cube
// with a material flash for the flashes and the glow; and the playable
// level added to level 0's interface.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// The meter, its rage and its events.
GameObject* BuildRageMeter(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A relay whose label-spawner object is missing.
GameObject* BuildRageWithoutLabels(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// "Waiting Aura" in the scene and a giant spawned from "Aura Giant Spawner" with its own.
GameObject* BuildRageAura(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// "Flash Body", a cube of the giant's skin with a MaterialFlash, and the probe of the flashes or of the glow.
GameObject* BuildMaterialFlash(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildMaterialGlow(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Level 0's interface and a probe that adds the playable level and grabs four child peasants there.
GameObject* BuildRageLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
