#pragma once
// The test scenes of the units, the points table and the spawn-point grid
// (rows of the builder's test-scene table).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A 5 x 4 grid with a blocked edge cell and its case runner, and three
// points tables (empty, a duplicate unit type, a negative score) with theirs.
GameObject* BuildGridAndScoring(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The same grid one cell short, and with a link past its last cell: the build is refused.
GameObject* BuildGridShortOfCells(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGridWithStrayLink(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that loads the playable level and reads its grid against its path.
GameObject* BuildLevelGrid(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
