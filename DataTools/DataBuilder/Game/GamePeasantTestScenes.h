#pragma once
// The test scenes of the peasants (rows of the builder's test-scene table):
// the link choices of the eight behaviours on a flat grid, the mover and
// its link reservation, the waker, the small play behaviours, the playable level's
// villagers, and the level with walking peasants for the benchmarks.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A 7 x 8 grid and the case runner of the link choices.
GameObject* BuildPeasantChoice(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A 7 x 8 grid 4 apart, a peasant placed on its start cell, and the movers' probe.
GameObject* BuildPeasantMover(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A 7 x 16 grid, a spawner of a standing giant, a peasant on row 12 and one
// without a cell with their wakers, and the wakers' probe.
GameObject* BuildPeasantWaker(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Ground with a hole, ground snaps over both, a pose lock, two keyboard
// walkers with their walk clip, the steering view on a giant, and their probe.
GameObject* BuildSmallPlayBehaviours(GameBuildContext& context, const std::string& file,
                                     const GameSharedAssets& assets);
// A probe that loads the playable level and follows its villagers.
GameObject* BuildPeasantLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A host that loads the playable level and walks a number of peasants there.
GameObject* BuildPeasantBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
