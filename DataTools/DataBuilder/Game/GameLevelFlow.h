#pragma once
// The playable level's scripted flow and its interface pictures: the
// "Level Timeline", whose clip calls the sequence commands LogNote and
// SwitchOn at its start; the path-end delay beside the points table
// ("Scoring"); and the orthographic "Overlay Camera", which shows only the
// overlay layer, with the emblem a LayoutQuad keeps over its layout
// rectangle (the game's, which the level's interface holds).
//
// Sections: assets; parts; the level's flow.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class Camera;
class Shader;

// ---- Assets -----------------------------------------------------------------------------------------
// The emblem's quad: its bounds run from its origin 1 to the right and 1
// down (so a layout quad's scale covers the rectangle from its top-left
// corner), facing -z; and its picture, a lit material whose border is one colour.
extern const char kEmblemMesh[];
extern const char kEmblemMaterial[];
// The emblem's border colour, its picture's outer eighth on each side.
extern const ColorRGBAf kEmblemBorderColor;

void AddEmblemAssets(GameBuildContext& context, const std::string& file, Shader* diffuse);

// ---- Parts --------------------------------------------------------------------------------------------
// An orthographic camera of that name that clears only depth and draws
// after the main camera, showing only the overlay layer; half height 5.
Camera* AddOverlayCamera(GameBuildContext& context, const std::string& file, const char* name,
                         const GamePlacement& placement);
// A LayoutQuad of the rectangle on a new object of that name in the overlay
// layer, shown by the camera of that name; with a renderer of the material
// (none: a quad that only moves).
MonoBehaviour* AddLayoutQuad(GameBuildContext& context, const std::string& file, const char* name,
                             const std::string& cameraName, const std::string& rectName, const char* meshName,
                             const char* materialName);
// The camera's culling mask without the overlay layer.
void HideOverlayLayer(GameBuildContext& context, Camera& camera);

// ---- The level's flow ---------------------------------------------------------------------------------
// The timeline, the path-end delay on the level's "Scoring" (made before),
// the overlay camera and the emblem.
void AddLevelFlow(GameBuildContext& context, const std::string& file);
