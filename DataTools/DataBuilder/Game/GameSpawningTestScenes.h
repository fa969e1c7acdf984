#pragma once
// The test scenes of the peasant spawning (rows of the builder's test-scene
// table): the peasant spawner's cases on a standing giant, its routines
// along a walked chain (also with an entry whose prefab has no mover), the
// streamed spawner, the culler of peasants left behind, the ground
// followers, and the playable level with its spawned peasants.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A 7 x 41 grid of length 1000 over a chain of three lines (60, 200, 740),
// a standing giant from its spawner, the peasant spawner, and its probe.
GameObject* BuildPeasantSpawnerCases(GameBuildContext& context, const std::string& file,
                                     const GameSharedAssets& assets);
// A walking giant on a chain of three segments with entries of their own,
// started by its spawner's start clip, and the probe that logs each spawn.
GameObject* BuildPeasantSpawnerWalk(GameBuildContext& context, const std::string& file,
                                    const GameSharedAssets& assets);
// The same, the first segment's first entry a prefab without a PeasantMover.
GameObject* BuildPeasantSpawnerBroken(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets);
// Streamed spawners on a 7 x 8 grid: six groups of counts 1, 2, 3, 0, 5 and
// -1 over four cells, one walking peasant on one cell, one repeated by a
// RepeatSpawner; and their probe.
GameObject* BuildStreamedSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Peasants with cullers on a 7 x 40 grid, a standing giant from its spawner, and their probe.
GameObject* BuildLeftBehindCuller(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Followers on the ground, over nothing and over ground 8 and 9 units down,
// running after a player-tagged object; and their probe.
GameObject* BuildGroundFollower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that loads the playable level and follows its spawned peasants and dogs.
GameObject* BuildSpawningLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
