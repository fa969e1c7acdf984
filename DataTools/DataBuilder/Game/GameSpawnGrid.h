#pragma once
// The spawn-point grids of the game's scenes: a grid's cells as field rows of
// its SpawnPointGrid (each cell linked to every neighbour inside the grid in
// the eight directions), the level's grid laid over its chain of waypoint
// paths as the game's own curves measure it, and the check every grid of a
// build passes before it is written.
//
// Sections: layouts; laying over paths; the check.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"
#include "Runtime/Math/Vector3.h"

// ---- Layouts ----------------------------------------------------------------------------------
// Cells row by row: column c of row r at r × columnCount + c.
struct SpawnGridLayout
{
    int columnCount = 0;
    int rowCount = 0;
    float totalLength = 0.0f;
    std::vector<Vector3f> positions;
};

// The grid's field rows: its counts, length and cells with their links.
std::vector<GameFieldRow> SpawnGridRows(const SpawnGridLayout& layout);

// A SpawnPointGrid on a new object of that name carrying Tags.SpawnGrid.
MonoBehaviour* AddSpawnGridBehaviour(GameBuildContext& context, const std::string& file, const char* name);

// ---- Laying over paths ----------------------------------------------------------------------------
// Once every field row is set (the paths' nodes among them), lays the grid
// over the chain of paths, the objects of those names with a WaypointPath
// in walking order: kSpawnGridColumns columns kSpawnGridSpacing apart across
// the chain, the middle one on its centre line and East toward the walker's
// right; rows spread evenly along the chain's arc length, row 0 at its start
// and North toward its end; totalLength the chain's length. The points come
// from the paths' own curves through the runtime, so the game walks the
// same line.
extern const int kSpawnGridColumns;
extern const float kSpawnGridSpacing;
void LaySpawnGridOverPaths(GameBuildContext& context, MonoBehaviour* grid, const std::vector<std::string>& paths);

// ---- Reading a laid grid -----------------------------------------------------------------------------
// What a grid holds once its rows are set (after LaySpawnGridOverPaths's
// step, for a laid one): its row count (0 when unreadable), and the world
// position of its cell at (column, row) (false when it has none there).
int SpawnGridRowCount(MonoBehaviour& grid);
bool SpawnGridCellPosition(MonoBehaviour& grid, int column, int row, Vector3f& position);

// ---- The check ---------------------------------------------------------------------------------------
// Refuses (the reason kept, naming the grid's object) a grid whose cells are
// not rowCount × columnCount, or a link that leads outside its cells.
void CheckGameSpawnGrids(GameBuildContext& context);
