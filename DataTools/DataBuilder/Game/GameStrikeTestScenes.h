#pragma once
// The test scenes of the giant's strikes, grabs and weapon (rows of the
// builder's test-scene table): a giant with its combat on a straight path,
// stopped by its probe at a fifth of the path, with units, targets and
// weapon pick-ups around it, each scene with its own probe.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// The path along +z: the blends of the swing clips, weapon wear, the attack
// arcs, the sweeps and their trigger contacts, grabs and pick-ups, a carried
// target destroyed early, and a strike seen from the side.
GameObject* BuildGiantBlends(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantWear(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantArcs(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantSweep(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantGrab(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantLostCarry(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildGiantStrikeFrames(GameBuildContext& context, const std::string& file,
                                   const GameSharedAssets& assets);
// The path along +x: a strike sweeps about the target, not off it by the path's heading.
GameObject* BuildGiantStrikeEast(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The attack input, the torso aim and the weapon swing with its zones, under scripted taps.
GameObject* BuildGiantAttack(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
