#pragma once
// The giant's strikes, grabs and weapon as scene data: its clips, keyframed
// on the arms of its body, with the named points that call its combat (the
// unarmed and armed swings, three grabs, the pick-up and the weapon hold);
// its two weapon sounds; the parts its combat works with on the giant
// (GiantCombat, GiantCombatArc, the Animation of the clips, a kinematic
// Rigidbody, "Giant Sweeper" with "Hit Pivot" and the trigger "Hit Box",
// "Hand" and the hidden "Weapon" at the right arm's end, "Weapon Sounds");
// and a weapon lying in a level for the giant to pick up.
//
// Sections: shared assets; the giant's parts; weapons in a level.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;
class Material;
class Mesh;

// ---- Shared assets -------------------------------------------------------------------------------
// The clips, named by GameConstants.Clips, in the file.
void AddGiantCombatClips(GameBuildContext& context, const std::string& file);
// The weapon-taken and weapon-lost sounds and their audio assets, in the file.
void AddGiantWeaponSounds(GameBuildContext& context, const std::string& file);

// How long the clips are, in seconds, and where their named points lie, as
// shares of their length; the player tests read the same numbers.
extern const float kGiantSwingSeconds;
extern const float kGiantWeaponSwingSeconds;
extern const float kGiantGrabSeconds;
extern const float kGiantPickUpSeconds;

// ---- The giant's parts ---------------------------------------------------------------------------------
struct GameGiantCombatParts
{
    Mesh* cube = nullptr;
    // The weapon in the hand.
    Material* weapon = nullptr;
};

// Adds the parts to the giant, whose right arm is given; the giant carries
// its mover, aiming and target selector. Parts found by name at run time
// keep their names on every giant; the field rows reach them directly.
void AddGiantCombat(GameBuildContext& context, const std::string& file, GameObject& giant, GameObject& rightArm,
                    const GameGiantCombatParts& parts);

// ---- Weapons in a level ----------------------------------------------------------------------------------
// A club lying on the ground at the placement: a pick-up (its collider on
// the units' layer, tagged Tags.PickUp, an AttackTarget of kind 2 and a
// WeaponPickup granting the mode), named as given; answers its game object.
GameObject* AddWeaponPickup(GameBuildContext& context, const std::string& file, const char* name,
                            const GamePlacement& placement, const GameGiantCombatParts& parts, int mode);
