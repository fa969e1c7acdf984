#pragma once
// Test scenes of the segment markers, the point spawner, the shake trigger
// and the minor GUI utilities: their probes over objects they make, the
// cropped texture drawer's frame, the triggers without their targets, and
// the playable level's bell tower.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildSegmentMarkers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildCroppedTexture(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildSceneTriggersWithoutTargets(GameBuildContext& context, const std::string& file,
                                             const GameSharedAssets& assets);
GameObject* BuildBellTower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
