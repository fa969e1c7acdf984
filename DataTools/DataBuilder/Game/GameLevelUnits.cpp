#include "DataTools/DataBuilder/Game/GameLevelUnits.h"

#include "DataTools/DataBuilder/Game/GameHitReceivers.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "Runtime/BaseClasses/GameObject.h"

namespace
{
// The unit types the level uses (UnitDescriptor.UnitType's numbers): the
// peasants feed the rage meter when grabbed; striking a friendly unit costs
// points.
const GameUnitScore kLevelScores[] = {
    {0 /* Peasant */, 5, 10, 10.0f}, {4 /* House */, 0, 50, 0.0f},   {5 /* Cart */, 0, 25, 0.0f},
    {6 /* Fence */, 0, 5, 0.0f},     {17 /* Bell */, 0, 100, 0.0f}, {18 /* Friend */, 0, -40, 0.0f},
    // The grabbed child peasant ("Peasant Child", unit type 2): four grabs fill the meter.
    {2, 0, 0, 25.0f},
    // The peasant woman's type.
    {1 /* Farmer */, 5, 10, 10.0f},
};
} // namespace

GameFieldRow ObjectScoreRows(const std::vector<GameUnitScore>& scores)
{
    std::vector<std::vector<GameFieldRow>> records;
    for (const GameUnitScore& score : scores)
        records.push_back({FieldInt("unitType", score.unitType), FieldInt("grabPoints", score.grabPoints),
                           FieldInt("points", score.points), FieldFloat("rageValue", score.rageValue)});
    return FieldRecordList("objectScores", std::move(records));
}

void AddLevelScoring(GameBuildContext& context, const std::string& file)
{
    GameObject* holder = AddPlacedObject(context.build, file, "Scoring", GamePlacement());
    if (holder != nullptr)
        holder->SetTag(context.Tag("Tags.Scoring"));
    MonoBehaviour* scoring = AddGameBehaviour(context, file, holder, "ScoringInfo");
    context.fields.Add(scoring, ObjectScoreRows({std::begin(kLevelScores), std::end(kLevelScores)}));
    // The score keeper, listener, statistics and results beside the table.
    if (holder != nullptr)
        AddScoringParts(context, file, *holder, LevelScoringParts());
}

MonoBehaviour* AddLevelSpawnGrid(GameBuildContext& context, const std::string& file, const std::vector<std::string>& paths)
{
    MonoBehaviour* grid = AddSpawnGridBehaviour(context, file, "Spawn Grid");
    LaySpawnGridOverPaths(context, grid, paths);
    return grid;
}
