#pragma once
// Damage to the giant as scene data: the hit-reaction clip (the torso leans
// back and returns, played additively over the giant's other clips) and the
// hurt tone (shared assets); and on every giant with its combat, its
// DamageReceiver ("Chest" its damage point, the reaction on its
// Animation), the ReactionRelay with the hurt sound's RandomSoundPlayer
// beside it, and "Pick-up Volume", the trigger that hands the pick-ups
// entering it to the giant's combat.
//
// Sections: shared assets; the giant's parts.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;

// ---- Shared assets -------------------------------------------------------------------------------
extern const char kGiantHurtAsset[];
// The reaction's length in seconds at base speed 1.
extern const float kGiantHitReactionSeconds;

void AddGiantDamageAssets(GameBuildContext& context, const std::string& file);

// ---- The giant's parts -----------------------------------------------------------------------------
// After the combat and its rage meter (the animation library and the flash it needs).
void AddGiantDamage(GameBuildContext& context, const std::string& file, GameObject& giant);
