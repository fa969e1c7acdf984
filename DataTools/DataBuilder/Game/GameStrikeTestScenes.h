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
// Two weapon pick-ups in a row, the second through the giant's pick-up volume.
GameObject* BuildGiantRepick(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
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

// ---- For other scenes on the same stand ------------------------------------------------------------
// What a scene adds to the stand's units, given the giant (the striker).
using GameStrikeUnits = void (*)(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                                 GameObject& striker);
// The path along +z with the attack parts, the probe of that class and the scene's own units.
GameObject* BuildGiantStrikeSceneWith(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                                      const char* root, const char* probe, GameStrikeUnits units);
// A point ahead of the stand along +z, to its right and up.
Vector3f GameStrikeStandPoint(float ahead, float right, float up);
// A unit's cube (1 x 2 x 1) with its collider on the units' layer and an
// AttackTarget of the kind; answers its game object.
GameObject* AddGameStrikeUnit(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                              const char* name, const Vector3f& position, int kind);
