#pragma once
// The playable level's windmill: its sails turn once in two seconds on a
// looping clip, and its animation library turns a trigger at the middle of
// the turn into a clip event that sends SoundRelayA's message to the
// windmill, whose random sound player creaks.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

extern const char kWindmillTurnClip[];

// The turn clip, in the file (the shared assets).
void AddWindmillClip(DemoDataBuild& build, const std::string& file);
// The windmill at the left of the meadow, in the level's file.
void AddWindmill(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
