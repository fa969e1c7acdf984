#pragma once
// The playable level's randomised props and its market, with the assets and
// templates the test scenes share: the level's houses (GameLevelProps.h)
// varied, their walls taking a material and one decoration drawn from
// RandomAppearance's candidates and their roofs one of RandomMaterial's; a
// group of stalls made by SpawnOnStart;
// villagers dressed by CharacterModelPicker in one of two body models (the
// model templates carry ModelLink); and a creaking barn whose
// AmbientSoundLoop plays one of two generated sounds every 2 to 5 seconds
// and shakes the camera with each.
//
// Sections: assets; templates; the level's market.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class Shader;

// ---- Assets -----------------------------------------------------------------------------------------
// The materials the market's props draw from, in the file (found by name).
extern const char* const kMarketWallMaterials[3];
extern const char* const kMarketRoofMaterials[3];
// The body models' own materials, by which a model tells itself apart.
extern const char kSlenderBodyMaterial[];
extern const char kSturdyBodyMaterial[];
// The barn's two sounds: AudioAssets of generated clips, and their tones in Hz.
extern const char kBarnLowCreakAsset[];
extern const char kBarnHighCreakAsset[];
extern const float kBarnLowCreakHz;
extern const float kBarnHighCreakHz;

// Materials on diffuse, and the barn's clips and sound assets, in the file.
void AddMarketAssets(GameBuildContext& context, const std::string& file, Shader* diffuse);

// ---- Templates -----------------------------------------------------------------------------------------
// The two body models under an inactive holder: a root with ModelLink and
// a "Body" and a "Head" under it, named prefix + "Slender Body Model" and
// prefix + "Sturdy Body Model".
void AddBodyModelTemplates(GameBuildContext& context, const std::string& file, const std::string& prefix);
// A house under an inactive holder, named name: "Prop Wall" and "Prop Roof"
// with renderers, and two inactive decorations, "Prop Sign" and "Prop Flag".
GameObject* AddPropTemplate(GameBuildContext& context, const std::string& file, const char* name);
// The stall prefabs under an inactive holder: each a root at the origin
// whose parts stand at their own offsets around it; answers their names.
std::vector<std::string> AddStallTemplates(GameBuildContext& context, const std::string& file,
                                           const std::string& prefix);

// ---- The level's market ------------------------------------------------------------------------------
// The level's houses varied (they are made before), the stall group and its
// villagers on the meadow's east side, and the barn on its west side.
void AddMarket(GameBuildContext& context, const std::string& file);

// One ambient loop on a new object of that name: its own AudioPlayer, the
// sounds (AudioAssets by name), the pause range and the shake switch.
MonoBehaviour* AddAmbientLoop(GameBuildContext& context, const std::string& file, const char* name,
                              const GamePlacement& placement, const std::vector<std::string>& sounds, float minDelay,
                              float maxDelay, bool shakeOnSound);
