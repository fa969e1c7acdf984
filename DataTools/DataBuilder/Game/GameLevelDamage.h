#pragma once
// The playable level's damage, labels and small behaviours as scene data:
// the score labels beside "Scoring"'s keeper, the weapon-bonus label on the
// world labels, the trigger before "House 1" that rewrites what the house
// becomes before it passes the hit on, and the fences' shader override,
// which every user of their timber material shows. Called once the level's
// scoring, world labels, props and their receivers stand.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

void AddLevelDamage(GameBuildContext& context, const std::string& file);
