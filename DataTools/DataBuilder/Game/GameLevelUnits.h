#pragma once
// What the playable level keeps about its units: the points table of the
// unit types it uses ("Scoring") and the spawn-point grid laid over its
// path chain ("Spawn Grid").

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

// One ObjectScore: the unit type's number and its points.
struct GameUnitScore
{
    int unitType;
    int grabPoints;
    int points;
    float rageValue;
};

// The rows of a ScoringInfo's objectScores, in the order given.
GameFieldRow ObjectScoreRows(const std::vector<GameUnitScore>& scores);

// "Scoring" (Tags.Scoring) with the level's ScoringInfo and its scoring
// parts (GameHitReceivers.h).
void AddLevelScoring(GameBuildContext& context, const std::string& file);

// "Spawn Grid" (Tags.SpawnGrid) laid over the chain of the paths of those
// object names, once their nodes are set; answers its SpawnPointGrid.
MonoBehaviour* AddLevelSpawnGrid(GameBuildContext& context, const std::string& file, const std::vector<std::string>& paths);
