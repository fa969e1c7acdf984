#pragma once
// The playable level's bell tower: its bell swings out and back once in two
// seconds on a looping clip, and at the far end of each swing the clip's
// events shake the camera (a shake trigger with its default values) and
// puff dust at the tower's foot (a point spawner, whose second prefab, a
// chip of the bell, stands ready on the tower's other side).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

extern const char kBellTowerSwingClip[];
extern const float kBellSwingEndSeconds;

// The tower with its clip, prefabs and spawn points, in the level's file.
void AddBellTower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
