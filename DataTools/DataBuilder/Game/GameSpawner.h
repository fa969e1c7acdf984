#pragma once
// The giant's spawner as levels and test scenes hold it: prefabs (an active
// template under an inactive holder), the spawner object (Tags.Spawner)
// with its PrefabSpawner, spawn point and start segment, and its start
// clip, whose events drive the level's start until the level flow does:
// the first sends "Spawn" (Messages.Spawn) 0.1 s in. Other steps of the
// start add their events to the same clip, found by its name
// (FindGameAsset<AnimationClip>; the playable level's is "GiantSpawnerStart").
//
// Sections: prefabs; the start clip; the spawner.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class AnimationClip;

// ---- Prefabs ---------------------------------------------------------------------------------------
// Puts the template under a new inactive holder of that name at the origin
// (its placement, now local to the holder, stays as given); answers the holder.
GameObject* MakeGamePrefab(DemoDataBuild& build, const std::string& file, const char* holderName, GameObject& templateObject);

// ---- The start clip -----------------------------------------------------------------------------------
// When the start clip sends "Spawn".
extern const float kGiantSpawnSeconds;

// A clip of events only, played once: the first sends the message at the
// time; answers it for further events.
AnimationClip* AddGameEventClip(GameBuildContext& context, const std::string& file, const std::string& name,
                                float time, const std::string& message);

// ---- The spawner ------------------------------------------------------------------------------------
struct GameSpawnerParts
{
    // The spawner's object; its spawn point is "<name> Point".
    std::string name;
    // A game object by name: the template of a prefab; empty for none.
    std::string prefab;
    GamePlacement spawnPoint;
    // Empty for none.
    std::string startSegment;
    // Empty: no start clip (the spawner spawns when something calls Spawn).
    std::string startClip;
    // The constant (a Messages entry) the start clip's first event sends.
    std::string startMessage = "Messages.Spawn";
};

// The spawner (Tags.Spawner) with its PrefabSpawner, and an Animation that
// plays its start clip when the level starts; answers the spawner's object.
GameObject* AddGiantSpawner(GameBuildContext& context, const std::string& file, const GameSpawnerParts& parts);
