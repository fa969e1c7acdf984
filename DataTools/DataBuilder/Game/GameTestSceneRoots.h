#pragma once
// The start every test scene shares: its root object, the first of its
// level's objects, and its "Main Camera", tagged as the game's camera.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class Camera;

// The root and the camera, placed and clearing to the background; null
// when the camera cannot be made.
Camera* AddTestSceneCamera(GameBuildContext& context, const std::string& file, const char* rootName,
                           const GamePlacement& placement, const ColorRGBAf& background);
