#pragma once
// The giant's attack input as scene data: the upper body's aim and rest
// clips (keyframed on its torso) and the two weapon swings (one arm each,
// with the named point that ends the swing early); the parts on the giant
// (TorsoAim, GiantSwing and AttackInput on its root, an AnimationLibrary
// whose entries put the six torso clips on layer 1 with the torso as their
// mixing transform, a trigger weapon collider on each swinging arm, "Swing
// Zone Forward" right of it, "Swing Zone Reverse" left of it and its "Swing
// Marker", whose ends are level points: a clone of a giant template keeps
// them). The giant must already carry its combat.
//
// Sections: shared assets; the giant's parts.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;

// ---- Shared assets -------------------------------------------------------------------------------
// The clips, named by GameConstants.Clips, in the file.
void AddGiantAttackClips(GameBuildContext& context, const std::string& file);

// How long a swing plays, in seconds; the named point that ends it lies at
// kGiantSwingEndShare of it. The player tests read the same numbers.
extern const float kGiantWeaponSwingClipSeconds;
extern const float kGiantSwingEndShare;

// ---- The giant's parts ---------------------------------------------------------------------------------
// Adds the parts to the giant; the marker's ends are the level's objects of
// those names (end A ahead of end B along the giant's facing: forward).
void AddGiantAttack(GameBuildContext& context, const std::string& file, GameObject& giant, GameObject& endA,
                    GameObject& endB);
