#pragma once
// What the playable level holds of the game's presentation besides its
// giant spawner: a defender by the first path that turns to the giant and
// strikes while it is near (its model, two levels down, deals the strike's
// damage), decorations (bushes of random sizes, a
// weathervane, a tumbling stone, a hidden authoring marker), and the
// diagnostics: a frame-rate counter, off until the debug keys turn it on
// (the 8 key, or benchmark mode with the 7 key).
//
// Sections: the defender; decorations; diagnostics.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

class AnimationClip;
class Material;
class MonoBehaviour;

// A material of the shader of another (like) tinting a texture of the build by its name.
Material* AddTintedMaterial(GameBuildContext& context, const std::string& file, const char* name, const Material* like,
                            const char* texture, const ColorRGBAf& tint);

// A looping swing of the child of that name about its x axis (a quarter
// turn forward and back in 0.8 s) whose event calls, at the forward end, the
// method the named constant holds (by default the strike message); answers
// the clip.
AnimationClip* AddAttackSwingClip(GameBuildContext& context, const std::string& file, const char* name,
                                  const char* arm, const char* eventConstant = "Messages.Strike");

// A frame-rate counter on the holder, off until debug keys turn it on,
// with its label and report styles: white text, 16 and 12 points.
MonoBehaviour* AddDebugFpsCounter(GameBuildContext& context, const std::string& file, GameObject* holder);

void AddLevelPresentation(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
