#pragma once
// Test scenes of the hint queue, the segment listener and the resource
// cache: their probes over the scene's interface, a queue with two hint
// lists, a hint list without a queue, the listener's cases that its probe
// makes, the localised pictures beside an asset at a picture's path that is
// no texture, and the playable level's hints and segments through a probe
// that loads it.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildHintQueue(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildHintsWithoutQueue(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildSegmentListener(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildResourceCache(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildLevelHints(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
