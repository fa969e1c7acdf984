#pragma once
// The giant and the chain of level segments it walks: segments linked by
// their next fields, each with a waypoint path; the giant's object
// (Tags.Player) with a body of cubes, its mover, speed blender and aiming;
// and the check every build's segments pass before they are written.
//
// Sections: the chain; the giant; the check.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class Material;
class Mesh;

// ---- The chain ---------------------------------------------------------------------------------
// One LevelSegment on an object of its own name, walking the path of that object name.
struct GameSegment
{
    std::string name;
    std::string path;
};

// The segments, each one's next the one after it; the last has none.
void AddLevelSegments(GameBuildContext& context, const std::string& file, const std::vector<GameSegment>& chain);

// ---- The giant --------------------------------------------------------------------------------------
struct GameGiantParts
{
    Mesh* cube = nullptr;
    Material* skin = nullptr;
    // AimController (its body its own transform) and a TargetSelector
    // against the units and the ground.
    bool aiming = true;
    // "Main Camera" as its child, 20 behind and 15 up, looking down at it.
    bool camera = true;
    // Strikes, grabs and weapon pick-ups (GameGiantCombat.h): it then needs aiming.
    bool combat = false;
    // The weapon in its hand; the skin when none is given.
    Material* weapon = nullptr;
    // The camera also hears: the level's AudioListener on it.
    bool listener = false;
    // The camera is the game-play camera: its CameraRig composes over the
    // pose it has as the giant's child and adds the shake (GameCameraLevel.h;
    // its PathFollowShot has no spawner to take a giant from).
    bool cameraRig = false;
    // The rage aura (GameGiantRage.h) beside the rage meter that comes with
    // the combat; it needs the combat. The aura finds the level's giant
    // spawner when it starts, as the meter's relay its world-label spawner.
    bool rage = false;
};

// The giant of that object name at the placement, walking the chain from the
// segment of that name (its own transform the mover's body); answers its
// game object. Field rows find objects by name across all the build's
// files, so no two levels may name a giant alike.
GameObject* AddGiant(GameBuildContext& context, const std::string& file, const std::string& name,
                     const GamePlacement& placement, const std::string& firstSegment, const GameGiantParts& parts);

// ---- The check ---------------------------------------------------------------------------------------
// The shortest path a segment may walk: the mover divides by its length.
extern const float kShortestSegmentPath;

// Refuses (the reason kept, naming the segment's object) a segment without
// a path, a path without a curve or shorter than kShortestSegmentPath, and
// a chain that comes back to one of its segments.
void CheckGameLevelSegments(GameBuildContext& context);
