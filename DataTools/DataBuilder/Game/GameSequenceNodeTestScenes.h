#pragma once
// The test scenes of the camera sequences and the sequence nodes (rows of
// the builder's test-scene table), and the playable level's flow graph.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A level camera (rig and path-follow shot, no spawner) and the probe that
// makes its sequences and shots itself.
GameObject* BuildCameraSequences(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The same camera and the probe that makes its nodes itself.
GameObject* BuildSequenceNodes(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that follows the playable level's flow and loads the level twice more.
GameObject* BuildLevelFlowGraph(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that runs an intro node of its own in the playable level.
GameObject* BuildIntroNode(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
