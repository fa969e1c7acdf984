#pragma once
// The test scenes of the giant's speed, mover, steering and aiming (rows of
// the builder's test-scene table).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A speed blender alone, with the probe that runs its cases.
GameObject* BuildSpeedBlending(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Straight paths of 40, 100 and 40 along +z in a chain, a grid over them and the giant.
GameObject* BuildGiantMover(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// One straight path along +z, a fixed camera looking along it, the giant steered by touches.
GameObject* BuildGiantSteering(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A bent path and a marker off it, the giant stopped, jumped to the marker.
GameObject* BuildSamplePath(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Ground, a target and the giant's aiming under a fixed camera.
GameObject* BuildAiming(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that loads the playable level and follows the giant along its chain.
GameObject* BuildGiantLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The giant without a spawn grid, and without a camera: the game goes on past the failures.
GameObject* BuildGiantWithoutGrid(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantWithoutCamera(GameBuildContext& context, const std::string& file,
                                    const GameSharedAssets& assets);
// A segment on a path shorter than the mover can walk: the build is refused.
GameObject* BuildSegmentOnShortPath(GameBuildContext& context, const std::string& file,
                                    const GameSharedAssets& assets);
// Two segments each the other's next, a chain the mover would walk for ever: refused.
GameObject* BuildSegmentChainLoop(GameBuildContext& context, const std::string& file,
                                  const GameSharedAssets& assets);
