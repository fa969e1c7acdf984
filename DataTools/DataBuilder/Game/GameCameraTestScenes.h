#pragma once
// The test scenes of the camera rig and its shots (rows of the builder's
// test-scene table).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// The main camera's rig with a fixed-pose initial shot, and the probe that
// makes its other rigs and shots itself.
GameObject* BuildCameraRig(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The main camera's rig showing its PathFollowShot over two straight paths,
// the giant a prefab of a spawner the probe calls.
GameObject* BuildCameraPathFollow(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The main camera's rig showing a PathFollowShot without a spawner.
GameObject* BuildCameraWithoutSpawner(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets);
// A probe that loads the playable level and watches its camera keep the giant in view.
GameObject* BuildCameraLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
