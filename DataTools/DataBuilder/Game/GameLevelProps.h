#pragma once
// The playable level's props, the things beside the giant's path that it
// strikes: under "Houses", "Carts" and "Fences", each prop a root of its own
// ("House 1", "Cart 1", "Fence 1", ...) carrying its solid collider in
// Layers.Units, an AttackTarget of kind 1 (strike) on itself and its
// UnitDescriptor (House, Cart, Fence), with its meshes as children. "Cart 3"
// rolls up and down a lane beside the path ("Cart 3 Lane", which an
// animation moves), its wheels' clip chosen by its speed (SpeedAnimator);
// the flags under "Flags" wave, each from a random phase
// (RandomAnimationStart).
//
// Sections: assets; the props; the rolling cart; the flags.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

struct GameSharedAssets;

// The rolling cart's clips (GameLevelProps.cpp holds the lane's timing): its
// wheels still, rolling, rushing; and the flags' wave.
extern const char kCartWheelsStillClip[];
extern const char kCartWheelsRollClip[];
extern const char kCartWheelsRushClip[];
extern const char kFlagWaveClip[];

// The props, the rolling cart and the flags, in the level's file.
void AddLevelProps(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
