#pragma once
// The world labels of a level: the spawner on its object named
// GameConstants.Objects.LabelSpawner (the event relay finds it by that
// name), with its two prefabs under an inactive holder: the caption line
// and the main line, each a WorldLabel whose StyleHolder beside it carries
// a centred style in the game's font.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;

// Returns the spawner's object; null (with the reason kept) when it cannot
// be made. Field rows find objects by name across the whole build, so a
// second spawner of one build (a test scene's beside the playable level's)
// names its prefabs with a prefix of its own.
GameObject* AddWorldLabelSpawner(GameBuildContext& context, const std::string& file,
                                 const std::string& prefabPrefix = "");
