#pragma once
// The playable level's peasant spawning and its followers: the
// PeasantSpawner on "Giant Spawner", started by the spawner's start clip
// (kPeasantSpawnSeconds in, after the giant's spawn) until the level flow
// starts it; the spawn entries of "Segment 1" to "Segment 3" (fewer on the
// last); a LeftBehindCuller (15 rows) on every peasant prefab under
// "Peasant Prefabs"; a StreamedSpawner on every house ("House 1", "House
// 2", ...) over the four grid cells nearest it, releasing 2 men and 3
// women; and the "Dog Pack", whose "Dog" followers run after the giant over
// the ground, spawned by "Dog Pack Spawner" once the giant is there.
//
// Sections: the spawner and its entries; the cullers; the houses; the dogs.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

struct GameSharedAssets;

// When the start clip sends "StartSpawning" (Messages.StartSpawning).
extern const float kPeasantSpawnSeconds;

// One spawn entry of a segment: a prefab by its object name.
struct GameSpawnEntry
{
    std::string prefab;
    float interval;
    float leadDistance;
};

// The spawnEntries rows of the LevelSegment on the object of that name.
void AddSegmentSpawnEntries(GameBuildContext& context, const std::string& segment,
                            const std::vector<GameSpawnEntry>& entries);

// A PeasantSpawner on the giant spawner of that object name, walking the
// chain from the segment of that name; its start clip (a clip of that
// name, made by AddGiantSpawner) calls StartSpawning kPeasantSpawnSeconds in,
// unless startFromClip is false (a level flow calls it).
void AddPeasantSpawner(GameBuildContext& context, const std::string& file, const std::string& giantSpawner,
                       const std::string& firstSegment, const std::string& startClip, bool startFromClip = true);

// A LeftBehindCuller on the peasant of that root, its mover the peasant's own.
void AddLeftBehindCuller(GameBuildContext& context, const std::string& file, GameObject& peasant);

// Everything above in the playable level, whose grid is given.
void AddLevelSpawning(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                      MonoBehaviour* grid);
