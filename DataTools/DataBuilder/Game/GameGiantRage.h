#pragma once
// The giant's rage as scene data: the flash and aura shaders of the game,
// the flash, glow, trim and aura materials, the aura's pulse clip and the
// looping roar (shared assets); and on a giant that has its combat parts:
// MaterialFlash on its torso, EventRelay with the strike clips sped up in
// rage and "Rage Roar" (a looping source, its AudioPlayer and
// RandomSoundPlayer), the animation library's entries of those clips,
// "Giant Hair" and "Giant Belt" (the normal look the aura fades out) and
// "Rage Aura" (a shell around the giant with its Animation and RageAura).
//
// Sections: shared assets; the giant's parts.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;
class Mesh;

// ---- Shared assets -------------------------------------------------------------------------------
// Names the test scenes and benchmarks find the assets by.
extern const char kGiantFlashMaterial[];
extern const char kGiantGlowMaterial[];
extern const char kGiantTrimMaterial[];
extern const char kRageAuraMaterial[];
extern const char kRageRoarAsset[];
// The roar's tone, which the player tests listen for.
extern const float kRageRoarFrequency;
// The aura's fades, in seconds.
extern const float kRageAuraFadeIn;
extern const float kRageAuraFadeOut;

void AddGiantRageAssets(GameBuildContext& context, const std::string& file);

// ---- The giant's parts ---------------------------------------------------------------------------------
// The Clips entries of the clips that run faster in rage: the eight strikes.
const std::vector<const char*>& GiantRageClips();

// Adds the parts to a giant whose combat parts (its Animation of the strike
// clips) are in place; the giant's body parts are its children by name.
void AddGiantRage(GameBuildContext& context, const std::string& file, GameObject& giant, Mesh* cube);

// The giant's AnimationLibrary: the one it has, else a new one. Entries
// join its list through AddRecords, so several parts can add theirs.
MonoBehaviour* GiantAnimationLibrary(GameBuildContext& context, const std::string& file, GameObject& giant);
