#pragma once
// The in-game HUD as scene data: the fill shader's materials of the
// progress bar and the rage meter, the rage meter's effect material (on the
// game's effect shader) and the HUD's textures (shared assets); and a
// level's "HUD" object with LevelProgressBar, RageMeter and ScoreDisplay,
// their two StyleHolder children and the flame quad that shows the rage
// effect material beside the meter. Their interface elements are among the
// game's elements (GameInterface.h), in level 0's "Interface" root.
//
// Sections: shared assets; the HUD.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;
class Mesh;

// ---- Shared assets -------------------------------------------------------------------------------
extern const char kProgressFillMaterial[];
extern const char kRageFillMaterial[];
extern const char kRageEffectMaterial[];

void AddHudAssets(GameBuildContext& context, const std::string& file);

// ---- The HUD -----------------------------------------------------------------------------------------
struct GameHudParts
{
    // The giant's spawner and the level's score keeper (a ScoreKeeper behaviour).
    Object* spawner = nullptr;
    Object* scoreKeeper = nullptr;
    // The flame quad rides on this camera, beside the meter; none without one.
    GameObject* camera = nullptr;
    Mesh* plane = nullptr;
};

// "HUD" with its behaviours; answers it (null when it cannot be made).
GameObject* AddHud(GameBuildContext& context, const std::string& file, const GameHudParts& parts);

// The playable level's HUD: "Giant Spawner" and the ScoreKeeper of
// "Scoring", the last of each name made so far, and the flame on the
// level's camera (an object of the same file: a parent in another file
// would be a broken reference).
void AddLevelHud(GameBuildContext& context, const std::string& file, Mesh* plane, GameObject* camera);
