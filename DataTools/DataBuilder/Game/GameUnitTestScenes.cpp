/*
 * Builds the small scenes that exercise the spawn grid, the points tables and the level's grid.
 * Each builder starts with a root and a camera, adds behaviours on placed objects and returns the
 * camera's game object, which is null when the camera could not be made. The spawn grid scenes
 * share one flat layout turned into field rows; a builder that needs an odd cell edits those rows
 * in memory first, then hands them to the context's field table.
 */
#include "DataTools/DataBuilder/Game/GameUnitTestScenes.h"

#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"

namespace
{
// The scene's root and a main camera.
GameObject* AddRootAndCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    GamePlacement placement;
    placement.position = Vector3f(0.0f, 0.0f, -5.0f);
    Camera* camera = AddTestSceneCamera(context, file, rootName, placement, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// 5 columns 2 apart, 4 rows 3 apart.
SpawnGridLayout FlatGrid(int cellCount)
{
    // Cell i stands in column i % 5 and row i / 5, so cell 9 is column 4 of row 1, at (8, 0, 3).
    // The length of 9 is the three gaps of 3 between four rows. The column and row counts stay 5
    // and 4 whatever cellCount is, which lets a caller ask for a list that does not fill the grid.
    SpawnGridLayout layout;
    layout.columnCount = 5;
    layout.rowCount = 4;
    layout.totalLength = 9.0f;
    for (int i = 0; i < cellCount; ++i)
        layout.positions.push_back(Vector3f(float(i % 5) * 2.0f, 0.0f, float(i / 5) * 3.0f));
    return layout;
}

// The grid's rows; the records of its cells are the last row's.
std::vector<GameFieldRow> FlatGridRows(int cellCount)
{
    return SpawnGridRows(FlatGrid(cellCount));
}

// Finds the first row whose path matches exactly, or null. The pointer leads into the caller's
// vector, so it holds only until that vector grows or is moved from. A record is itself a list of
// rows, so the same search works inside a cell.
GameFieldRow* RowNamed(std::vector<GameFieldRow>& rows, const std::string& path)
{
    for (GameFieldRow& row : rows)
        if (row.path == path)
            return &row;
    return nullptr;
}

void AddGridRows(GameBuildContext& context, MonoBehaviour* grid, std::vector<GameFieldRow> rows)
{
    // The rows were taken by value, so each can be moved out; they reach the field table in their
    // original order.
    for (GameFieldRow& row : rows)
        context.fields.Add(grid, std::move(row));
}
} // namespace

GameObject* BuildGridAndScoring(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Grid And Scoring Root");
    MonoBehaviour* grid = AddSpawnGridBehaviour(context, file, "Spawn Grid");
    std::vector<GameFieldRow> rows = FlatGridRows(20);
    // The cell at (4, 1), on the side-0 edge, is blocked.
    if (GameFieldRow* cells = RowNamed(rows, "cells"))
        cells->records[9].push_back(FieldBool("blocked", true));
    AddGridRows(context, grid, std::move(rows));
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Grid Cases", GamePlacement()),
                     "SpawnGridCases");

    // Unit types 2, 5, 2: the second 2 ends the table's build.
    const std::pair<const char*, std::vector<GameUnitScore>> tables[] = {
        {"Scoring Empty", {}},
        {"Scoring Duplicate", {{2, 1, 21, 0.5f}, {5, 2, 50, 1.5f}, {2, 3, 99, 2.5f}}},
        {"Scoring Loss", {{18, 0, -40, 0.0f}}},
    };
    for (const auto& table : tables)
    {
        // Each table gets its own object, so the three ScoringInfo behaviours stay apart.
        MonoBehaviour* scoring = AddGameBehaviour(
            context, file, AddPlacedObject(context.build, file, table.first, GamePlacement()), "ScoringInfo");
        context.fields.Add(scoring, ObjectScoreRows(table.second));
    }
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Scoring Cases", GamePlacement()),
                     "ScoringCases");
    return camera;
}

GameObject* BuildGridShortOfCells(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Short Grid Root");
    // With 19 cells the layout still claims 5 x 4, so the missing one is cell 19, the far corner
    // at (8, 0, 9).
    AddGridRows(context, AddSpawnGridBehaviour(context, file, "Short Grid"), FlatGridRows(19));
    return camera;
}

GameObject* BuildGridWithStrayLink(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Stray Link Root");
    // Twenty cells have the indices 0 to 19, which makes 20 the smallest target past the end. The
    // rest of the grid is left as it was, so the link is the only difference from the full one.
    std::vector<GameFieldRow> rows = FlatGridRows(20);
    // Cell 3 gains a link to cell 20, one past the last.
    if (GameFieldRow* cells = RowNamed(rows, "cells"))
        if (GameFieldRow* links = RowNamed(cells->records[3], "links"))
            links->records.push_back({FieldInt("targetIndex", 20), FieldBool("enabled", true), FieldInt("direction", 0)});
    AddGridRows(context, AddSpawnGridBehaviour(context, file, "Stray Link Grid"), std::move(rows));
    return camera;
}

GameObject* BuildLevelGrid(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Level Grid Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Level Grid Probe", GamePlacement()),
                     "LevelGridProbe");
    return camera;
}
