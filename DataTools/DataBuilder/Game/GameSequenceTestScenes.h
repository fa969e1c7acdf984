#pragma once
// Test scenes of the sequence commands and the level flow, the randomised
// props, the ambient sound loop and the layout quad: each a probe over
// objects the scene holds or the probe makes from the scene's templates.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildSequenceCommands(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildLevelFlow(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildPathEndDelay(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildRandomProps(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildAmbientLoop(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildAmbientWithoutSounds(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets);
GameObject* BuildLayoutQuad(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that loads the playable level and reports its market, emblem and barn.
GameObject* BuildMarketLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
