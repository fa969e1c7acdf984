#pragma once
// The giant's rage as scene data: the flash and aura shaders of the game,
// the flash, glow, trim and aura materials, the aura's pulse clip and the
// looping roar (shared assets); the rage meter every giant with its combat
// carries (grabs reach it): MaterialFlash on its torso, EventRelay with the
// strike clips sped up in rage and "Rage Roar" (a looping source, its
// AudioPlayer and RandomSoundPlayer), the animation library's entries of
// those clips; and the rage aura of the level's giant: "Giant Hair" and
// "Giant Belt" (the normal look the aura fades out) and "Rage Aura" (a
// shell around the giant with its Animation and RageAura).
//
// A relay finds the level's world-label spawner when it starts, and an aura
// the giant spawner: a scene with either holds the other's object too.
//
// Sections: shared assets; the rage meter; the rage aura.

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

// ---- The rage meter ------------------------------------------------------------------------------------
// The Clips entries of the clips that run faster in rage: the eight strikes.
const std::vector<const char*>& GiantRageClips();

// The relay, its roar and its flash on the giant, and the clips' entries in
// its library. A giant without a torso (a stand-in that only holds the
// flag) gets no flash; one without an Animation no entries.
void AddGiantRageMeter(GameBuildContext& context, const std::string& file, GameObject& giant);

// The giant's AnimationLibrary: the one it has, else a new one. Entries
// join its list through AddRecords, so several parts can add theirs.
MonoBehaviour* GiantAnimationLibrary(GameBuildContext& context, const std::string& file, GameObject& giant);

// ---- The rage aura ---------------------------------------------------------------------------------------
// The trims and the shell on a giant whose rage meter is in place.
void AddGiantRageAura(GameBuildContext& context, const std::string& file, GameObject& giant, Mesh* cube);
