/*
 * Builds the test scenes for spawning, culling and ground following. Each builder adds a camera
 * root and one probe object and returns the camera's object, or null if the camera could not be
 * made; the rest of the scene is put together by the shared helpers between those two steps.
 * Grids, paths, segments, prefabs and spawners refer to one another by name, so a string changed
 * in one call must be changed in the others that use it. The distances are chosen together as
 * well: path lengths, grid spacing and grid length have to agree within a scene.
 */
#include "DataTools/DataBuilder/Game/GameSpawningTestScenes.h"

#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameLevelSpawning.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
GameObject* AddSpawningRoot(GameBuildContext& context, const std::string& file, const char* rootName,
                            const GamePlacement& cameraPlacement)
{
    Camera* camera = AddTestSceneCamera(context, file, rootName, cameraPlacement, ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    // The null test comes first because GetGameObject needs a camera. A builder carries on with
    // the rest of its scene even when this gives null.
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// The object has the same name in each scene; only the script class on it differs.
MonoBehaviour* AddSpawningProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Spawning Probe", GamePlacement()),
                            className);
}

// columns x rows cells from the origin, columnSpacing apart along x and
// rowSpacing along z (row 0 at the origin, North toward +z).
void AddFlatSpawnGrid(GameBuildContext& context, const std::string& file, const char* name, int columns, int rows,
                      float columnSpacing, float rowSpacing, const Vector3f& origin, float totalLength)
{
    SpawnGridLayout layout;
    layout.columnCount = columns;
    layout.rowCount = rows;
    layout.totalLength = totalLength;
    // Cells are listed in the row-by-row order SpawnGridRows expects. With seven columns spaced 4
    // apart and rows 25 apart, index 9 lies at x 8 and z 25 from the origin. With no columns the
    // loop does not run, so the division is never reached.
    for (int i = 0; i < columns * rows; ++i)
        layout.positions.push_back(origin +
                                   Vector3f(float(i % columns) * columnSpacing, 0.0f, float(i / columns) * rowSpacing));
    MonoBehaviour* grid = AddSpawnGridBehaviour(context, file, name);
    // These rows go into the shared field table, since the positions are known now; a grid laid
    // over paths has to wait for the curves instead.
    for (GameFieldRow& row : SpawnGridRows(layout))
        context.fields.Add(grid, std::move(row));
}

// A straight two-node path at x from z along +z.
void AddSpawningLine(GameBuildContext& context, const std::string& file, const char* name, float x, float z,
                     float length)
{
    // Nodes are local to the path's object, so the first sits at the object and the second the
    // given length north of it. Chained lines must therefore start where the last one ended: a
    // line at z 60 of length 25 is followed by one at z 85.
    const Vector3f north(0.0f, 0.0f, 1.0f);
    AddWaypointPath(context, file, name, GameAt(Vector3f(x, 0.0f, z)),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {Vector3f(0.0f, 0.0f, length), north, -4.0f, 4.0f}},
                    false);
}

// A prefab of a peasant for the probes: its mover (unless without), the
// behaviour of that class (none when null), and the tally that logs the
// spawn message and the kind (the prefab's name) it was made as.
struct SpawnPrefab
{
    // Serves both as the object's name, by which spawn entries find the prefab, and as the kind
    // the tally logs.
    const char* name;
    // When false, the behaviour class and its fields below are ignored too, since they are wired
    // to the mover.
    bool mover;
    const char* behaviourClass;
    std::vector<GameFieldRow> behaviourFields;
};

void AddSpawnPrefabs(GameBuildContext& context, const std::string& file, const char* holderName,
                     const std::vector<SpawnPrefab>& prefabs)
{
    GameObject* holder = AddPlacedObject(context.build, file, holderName, GamePlacement());
    if (holder == nullptr)
        return;
    // One inactive holder keeps all of these templates asleep, while each template stays active
    // itself.
    holder->SetSelfActiveInternal(false);
    for (const SpawnPrefab& prefab : prefabs)
    {
        GameObject* root = AddPlacedObject(context.build, file, prefab.name, GamePlacement());
        if (root == nullptr)
            continue;
        MakeGameChild(*holder, *root);
        if (prefab.mover)
        {
            MonoBehaviour* mover = AddGameBehaviour(context, file, root, "PeasantMover");
            if (prefab.behaviourClass != nullptr)
            {
                MonoBehaviour* behaviour = AddGameBehaviour(context, file, root, prefab.behaviourClass);
                // The two scripts point at each other, so both must exist before either field is
                // added.
                context.fields.Add(mover, FieldObjectReference("behaviour", *behaviour));
                context.fields.Add(behaviour, FieldObjectReference("mover", *mover));
                for (const GameFieldRow& row : prefab.behaviourFields)
                    context.fields.Add(behaviour, row);
            }
        }
        // Every prefab gets the tally, even one without a mover, so that spawns of it are logged
        // as well.
        MonoBehaviour* tally = AddGameBehaviour(context, file, root, "SpawnTally");
        context.fields.Add(tally, FieldString("kind", prefab.name));
    }
}

// A giant that stands (its mover off, so the probe sets its place), the
// prefab of the spawner of that name (Tags.Spawner), which sets its segment.
void AddStandingGiantSpawner(GameBuildContext& context, const std::string& file, const std::string& spawnerName,
                             const std::string& giantName, const std::string& startSegment)
{
    if (GameObject* giant = AddPlacedObject(context.build, file, giantName.c_str(), GamePlacement()))
    {
        // The mover is added but disabled, so other scripts can still find it on the giant while
        // it does not run.
        if (MonoBehaviour* mover = AddGameBehaviour(context, file, giant, "GiantMover"))
            mover->SetEnabled(false);
        MakeGamePrefab(context.build, file, (giantName + " Prefab").c_str(), *giant);
    }
    // No start clip is named, so this spawner gets no Animation and makes its giant only when
    // something calls it. An empty start segment likewise leaves that field unset.
    GameSpawnerParts spawner;
    spawner.name = spawnerName;
    spawner.prefab = giantName;
    spawner.startSegment = startSegment;
    AddGiantSpawner(context, file, spawner);
}

} // namespace

// ---- The peasant spawner's cases ------------------------------------------------------------------------
GameObject* BuildPeasantSpawnerCases(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    // The three lines run 60 + 200 + 740 = 1000 units, which is also 40 row gaps of 25 and the
    // total length given to the grid. Starting the grid at x -12 puts its middle column, the
    // fourth, at x 0, where the lines run.
    GameObject* camera = AddSpawningRoot(context, file, "Peasant Spawner Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // Rows 25 apart: row r is r / 40 of the way along.
    AddFlatSpawnGrid(context, file, "Spawner Grid", 7, 41, 4.0f, 25.0f, Vector3f(-12.0f, 0.0f, 0.0f), 1000.0f);
    AddSpawningLine(context, file, "Spawner Line 60", 0.0f, 0.0f, 60.0f);
    AddSpawningLine(context, file, "Spawner Line 200", 0.0f, 60.0f, 200.0f);
    AddSpawningLine(context, file, "Spawner Line 740", 0.0f, 260.0f, 740.0f);
    AddLevelSegments(context, file,
                     {{"Spawner Segment A", "Spawner Line 60"},
                      {"Spawner Segment B", "Spawner Line 200"},
                      {"Spawner Segment C", "Spawner Line 740"}});
    AddSpawnPrefabs(context, file, "Spawner Prefabs", {{"Spawner Man", true, nullptr, {}}, {"Spawner Woman", true, nullptr, {}}});
    // Only the first two segments get entries; the third has none.
    AddSegmentSpawnEntries(context, "Spawner Segment A", {{"Spawner Man", 1.0f, 75.0f}});
    AddSegmentSpawnEntries(context, "Spawner Segment B", {{"Spawner Woman", 1.0f, 75.0f}});
    AddStandingGiantSpawner(context, file, "Spawner Giant Spawner", "Spawner Giant", "Spawner Segment A");
    // The spawner is wired by hand here, without the start clip the walked scenes use, so nothing
    // in this scene's data starts it by itself.
    MonoBehaviour* spawner = AddGameBehaviour(
        context, file, AddPlacedObject(context.build, file, "Peasant Spawner", GamePlacement()), "PeasantSpawner");
    context.fields.Add(spawner, FieldReference("firstSegment", "Spawner Segment A", "LevelSegment"));
    context.fields.Add(spawner, FieldReference("giantSpawner", "Spawner Giant Spawner", "PrefabSpawner"));
    AddSpawningProbe(context, file, "PeasantSpawnerProbe");
    return camera;
}

// ---- The routines along a walked chain ------------------------------------------------------------------
namespace
{
// Segments A (48 units walked from its fifth), B and C (25 each) at the
// giant's run of 12.5 a second; the grid reaches past the chain's end
// with the lead, so every edge cell is there.
GameObject* BuildWalkedChain(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                             const std::vector<GameSpawnEntry>& firstEntries)
{
    // The camera hangs 60 units up and is pitched 90 degrees, looking straight down on the chain.
    GameObject* camera = AddSpawningRoot(context, file, "Spawner Walk Root",
                                         GameAt(Vector3f(0.0f, 60.0f, 50.0f), Vector3f(90.0f, 0.0f, 0.0f)));
    // The lines add up to 60 + 25 + 25 = 110 units, while 36 rows spaced 4 apart reach 35 x 4 =
    // 140, leaving 30 units of cells past the last path.
    AddFlatSpawnGrid(context, file, "Walk Grid", 7, 36, 4.0f, 4.0f, Vector3f(-12.0f, 0.0f, 0.0f), 140.0f);
    AddSpawningLine(context, file, "Walk Line A", 0.0f, 0.0f, 60.0f);
    AddSpawningLine(context, file, "Walk Line B", 0.0f, 60.0f, 25.0f);
    AddSpawningLine(context, file, "Walk Line C", 0.0f, 85.0f, 25.0f);
    AddLevelSegments(context, file,
                     {{"Walk Segment A", "Walk Line A"}, {"Walk Segment B", "Walk Line B"}, {"Walk Segment C", "Walk Line C"}});
    // The last of these has no mover. It is made in both walked scenes but is spawned only where
    // the first segment's entries name it.
    AddSpawnPrefabs(context, file, "Walk Prefabs",
                    {{"Walk Man", true, nullptr, {}},
                     {"Walk Woman", true, nullptr, {}},
                     {"Walk Child", true, nullptr, {}},
                     {"Walk Elder", true, nullptr, {}},
                     {"Walk Scarecrow", false, nullptr, {}}});
    // The first segment's entries are the one thing the two walked scenes do not share; the other
    // segments are fixed here.
    AddSegmentSpawnEntries(context, "Walk Segment A", firstEntries);
    AddSegmentSpawnEntries(context, "Walk Segment B", {{"Walk Child", 0.0f, 10.0f}});
    AddSegmentSpawnEntries(context, "Walk Segment C", {{"Walk Elder", 0.2f, 10.0f}});
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.aiming = false;
    parts.camera = false;
    if (GameObject* giant = AddGiant(context, file, "Walk Giant", GamePlacement(), "Walk Segment A", parts))
        MakeGamePrefab(context.build, file, "Walk Giant Prefab", *giant);
    GameSpawnerParts spawner;
    spawner.name = "Walk Giant Spawner";
    spawner.prefab = "Walk Giant";
    spawner.startSegment = "Walk Segment A";
    // Naming a clip makes the spawner start by itself, kGiantSpawnSeconds into the scene.
    spawner.startClip = "WalkSpawnerStart";
    AddGiantSpawner(context, file, spawner);
    // Must follow AddGiantSpawner, because the clip whose name is passed here is made there.
    AddPeasantSpawner(context, file, spawner.name, "Walk Segment A", spawner.startClip);
    AddSpawningProbe(context, file, "SpawnWalkProbe");
    return camera;
}
} // namespace

GameObject* BuildPeasantSpawnerWalk(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // Both prefabs named here have a mover, so this is the ordinary run of the chain.
    return BuildWalkedChain(context, file, assets, {{"Walk Man", 1.0f, 10.0f}, {"Walk Woman", 0.4f, 10.0f}});
}

GameObject* BuildPeasantSpawnerBroken(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets)
{
    // Same chain and figures as the ordinary walk, but the first entry names the prefab without a
    // mover. A difference between the two scenes therefore comes down to that prefab.
    return BuildWalkedChain(context, file, assets, {{"Walk Scarecrow", 1.0f, 10.0f}, {"Walk Woman", 0.4f, 10.0f}});
}

// ---- The streamed spawner ------------------------------------------------------------------------------
namespace
{
// One kind of peasant for a streamed spawner. The count is signed on purpose of use: the scene
// below passes zero and a negative number as well as ordinary counts.
struct StreamedGroupRow
{
    const char* prefab;
    int count;
};

// A streamed spawner on an object of that name over the cells (column, row) of the 7 x 8 grid 4 apart.
MonoBehaviour* AddStreamedHouse(GameBuildContext& context, const std::string& file, const char* name,
                                const std::vector<StreamedGroupRow>& groups,
                                const std::vector<std::pair<int, int>>& cells)
{
    MonoBehaviour* spawner =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name, GamePlacement()), "StreamedSpawner");
    std::vector<std::vector<GameFieldRow>> groupRows;
    for (const StreamedGroupRow& group : groups)
        groupRows.push_back({FieldReference("prefab", group.prefab, "GameObject"), FieldInt("count", group.count)});
    context.fields.Add(spawner, FieldRecordList("spawnGroups", std::move(groupRows)));
    std::vector<std::vector<GameFieldRow>> cellRows;
    // The world position is worked out again here rather than read from the grid, so it holds only
    // for a grid at the origin with spacing 4. Cell (2, 3) lies at (8, 0, 12) and is index 3 x 7 +
    // 2 = 23 in the seven-wide grid.
    for (const auto& cell : cells)
        cellRows.push_back({FieldVector("position", {4.0f * float(cell.first), 0.0f, 4.0f * float(cell.second)}),
                            FieldVector("gridPosition", {float(cell.first), float(cell.second)})});
    context.fields.Add(spawner, FieldRecordList("spawnCells", std::move(cellRows)));
    return spawner;
}
} // namespace

GameObject* BuildStreamedSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSpawningRoot(context, file, "Streamed Spawner Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // The grid's origin is the world origin, with no shift to centre it, which is what the cell
    // positions in AddStreamedHouse rely on. Its 8 rows span 7 gaps of 4, the 28 given as its
    // length.
    AddFlatSpawnGrid(context, file, "Streamed Grid", 7, 8, 4.0f, 4.0f, Vector3f(), 28.0f);
    AddSpawnPrefabs(context, file, "Streamed Prefabs",
                    {{"Streamed One", true, nullptr, {}},
                     {"Streamed Two", true, nullptr, {}},
                     {"Streamed Three", true, nullptr, {}},
                     {"Streamed Zero", true, nullptr, {}},
                     {"Streamed Five", true, nullptr, {}},
                     {"Streamed Minus One", true, nullptr, {}},
                     {"Streamed Walker", true, "WanderBehaviour", {FieldBool("ignoreTurnLimit", true)}},
                     {"Streamed Repeated", true, nullptr, {}}});
    // Six groups share four cells. The positive counts add up to 1 + 2 + 3 + 5 = 11, more than
    // there are cells, and the zero and the -1 cover the counts that ask for nobody. Each group
    // has a prefab of its own, so the tallies can tell them apart.
    AddStreamedHouse(context, file, "Streamed House",
                     {{"Streamed One", 1},
                      {"Streamed Two", 2},
                      {"Streamed Three", 3},
                      {"Streamed Zero", 0},
                      {"Streamed Five", 5},
                      {"Streamed Minus One", -1}},
                     {{2, 3}, {3, 3}, {2, 4}, {3, 4}});
    // A house of its own, with a single cell, for the one prefab that carries a behaviour besides
    // its mover.
    AddStreamedHouse(context, file, "Walking House", {{"Streamed Walker", 1}}, {{3, 5}});
    MonoBehaviour* repeated = AddStreamedHouse(context, file, "Repeat House", {{"Streamed Repeated", 1}}, {{5, 1}});
    MonoBehaviour* repeat = AddGameBehaviour(context, file, &repeated->GetGameObject(), "RepeatSpawner");
    // The repeater sits on the same object as the spawner it drives, yet the reference goes by
    // object name, so it must match the name given to the house above.
    context.fields.Add(repeat, FieldReference("spawner", "Repeat House", "StreamedSpawner"));
    context.fields.Add(repeat, FieldFloat("duration", 1.0f));
    AddSpawningProbe(context, file, "StreamedSpawnerProbe");
    return camera;
}

// ---- The culler -----------------------------------------------------------------------------------------
GameObject* BuildLeftBehindCuller(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSpawningRoot(context, file, "Culler Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // Column 0 is at x 0 here, not shifted to the left as in the walked scenes. Forty rows make 39
    // gaps of 4, which is the length of 156.
    AddFlatSpawnGrid(context, file, "Culler Grid", 7, 40, 4.0f, 4.0f, Vector3f(), 156.0f);
    // The empty segment name leaves the giant's spawner without a start segment; this scene has no
    // paths.
    AddStandingGiantSpawner(context, file, "Culler Giant Spawner", "Culler Giant", "");
    for (const char* name : {"Row 5 Peasant", "Row 4 Peasant", "Ahead Peasant", "Cellless Peasant", "Spare Peasant"})
    {
        GameObject* peasant = AddPlacedObject(context.build, file, name, GamePlacement());
        if (peasant == nullptr)
            continue;
        MonoBehaviour* mover = AddGameBehaviour(context, file, peasant, "PeasantMover");
        // The mover stays enabled and is only told not to move, so a peasant keeps the place it is
        // given while its scripts still run. All five start at the origin.
        context.fields.Add(mover, FieldBool("moving", false));
        AddLeftBehindCuller(context, file, *peasant);
    }
    AddSpawningProbe(context, file, "CullerProbe");
    return camera;
}

// ---- The ground followers ---------------------------------------------------------------------------------
namespace
{
// Ten followers 3 apart run from x -13.5 to 13.5 at z -12. Even a scatter of 5 units leaves them
// within 18.5 and 17 of the centre, inside the ground's half width of 20. More followers or a
// wider step would put some over the edge.
const int kGroundFollowers = 10;
// Thirty followers 12 apart run from x -300 to 48 at z -300, far from all three grounds. The step
// exceeds twice the largest scatter of 5, so neighbours cannot end up in each other's place.
const int kSkyFollowers = 30;
} // namespace

GameObject* BuildGroundFollower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // The main ground is scaled by 4 to be 40 wide, so the two lower ones at scale 1 are 10 wide.
    // The first of them covers x 95 to 105 and the second 135 to 145, which leaves a gap of 30
    // between them.
    GameObject* camera = AddSpawningRoot(context, file, "Ground Follower Root", GameAt(Vector3f(0.0f, 5.0f, -40.0f)));
    // Ground 40 x 40 round the origin at height 0; one 8 below, one 9 below, far to the east.
    AddGameGround(context, file, "Follower Ground", assets.plane, assets.ground,
                  GameAt(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(), Vector3f(4.0f, 1.0f, 4.0f)));
    AddGameGround(context, file, "Low Ground", assets.plane, assets.ground,
                  GameAt(Vector3f(100.0f, -8.0f, 0.0f), Vector3f(), Vector3f(1.0f, 1.0f, 1.0f)));
    AddGameGround(context, file, "Deeper Ground", assets.plane, assets.ground,
                  GameAt(Vector3f(140.0f, -9.0f, 0.0f), Vector3f(), Vector3f(1.0f, 1.0f, 1.0f)));
    // What the followers run after, far to the north.
    if (GameObject* giant = AddPlacedObject(context.build, file, "Follower Giant", GameAt(Vector3f(0.0f, 0.0f, 200.0f))))
        giant->SetTag(context.Tag("Tags.Player"));
    // A mask has one bit per layer, so the layer's number has to be shifted into place: layer 8,
    // for instance, becomes 256. Passing the bare number would select other layers.
    const int ground = 1 << context.Layer("Layers.Ground");
    // Captures by reference, which holds because it is called only inside this function.
    auto addFollower = [&](const std::string& name, const Vector3f& position) {
        MonoBehaviour* follower = AddGameBehaviour(
            context, file, AddPlacedObject(context.build, file, name.c_str(), GameAt(position)), "GroundFollower");
        context.fields.Add(follower, FieldInt("groundMask", ground));
    };
    // 4 above the ground: however its start scatters it (1 to 5 units), its ground ray reaches the ground.
    for (int i = 0; i < kGroundFollowers; ++i)
        addFollower("Ground Follower " + std::to_string(i + 1), Vector3f(-13.5f + 3.0f * float(i), 4.0f, -12.0f));
    // High over no ground at all, so their start scatter stays as drawn.
    for (int i = 0; i < kSkyFollowers; ++i)
        addFollower("Sky Follower " + std::to_string(i + 1), Vector3f(-300.0f + 12.0f * float(i), 60.0f, -300.0f));
    // Put over the low and the deeper ground by the probe.
    addFollower("Reach Follower", Vector3f(-200.0f, 60.0f, 0.0f));
    // Starts 20 units from the one before it, more than two scatters of 5 could close.
    addFollower("Deep Follower", Vector3f(-220.0f, 60.0f, 0.0f));
    AddSpawningProbe(context, file, "FollowerProbe");
    return camera;
}

// ---- The playable level -------------------------------------------------------------------------------------
GameObject* BuildSpawningLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    // The scene holds only a camera and the probe: no grid, path or prefab is built here, and the
    // shared assets are not used.
    GameObject* camera = AddSpawningRoot(context, file, "Spawning Level Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddSpawningProbe(context, file, "SpawningLevelProbe");
    return camera;
}
