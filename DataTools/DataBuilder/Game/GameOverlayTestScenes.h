#pragma once
// The animation state overlay drawn over a black screen, for its captured frames.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// "Overlay Character": an Animation of four still clips ("OverlayA" to
// "OverlayD") with an AnimationStateOverlay, which the scene's probe
// arranges stage by stage.
GameObject* BuildAnimationOverlay(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
