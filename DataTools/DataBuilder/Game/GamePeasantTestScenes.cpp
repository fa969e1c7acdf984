/*
 * Lays out the peasants' test scenes, each from the same parts: a root with a camera, objects
 * placed for the cases, and a probe behaviour that runs them. The grid scenes take their cells
 * from PeasantFlatGrid, and objects that must stand on a cell read their position from the same
 * layout, so the two cannot drift apart. Behaviours refer to each other by object name and class
 * through rows added to context.fields, so names within a scene must be distinct. The benchmark
 * scene differs: it also adds a host to the playable level's file in a step run after the fields.
 * The builders answer the camera's object.
 */
#include "DataTools/DataBuilder/Game/GamePeasantTestScenes.h"

#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GamePeasants.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
GameObject* AddPeasantSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName,
                                const GamePlacement& cameraPlacement)
{
    // AddTestSceneCamera is given the root's name too, so this one call is all the set-up a scene
    // needs before its own objects. A camera that could not be made is passed on as null.
    Camera* camera = AddTestSceneCamera(context, file, rootName, cameraPlacement, ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

MonoBehaviour* AddPeasantSceneProbe(GameBuildContext& context, const std::string& file, const char* name,
                                    const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name, GamePlacement()), className);
}

// 7 columns and the rows (8 unless given) on the ground, spacing apart, row
// 0 at z 0 and North toward +z.
SpawnGridLayout PeasantFlatGrid(float spacing, int rows = 8)
{
    // Cells are stored row by row, so cell (column, row) is at index row * 7 + column, and callers
    // index positions that way. With spacing 4, index 24 is column 3, row 3, at (12, 0, 12).
    SpawnGridLayout layout;
    layout.columnCount = 7;
    layout.rowCount = rows;
    // The length runs from the first row to the last, one gap fewer than there are rows: 8 rows 4
    // apart give 28, and 16 rows give 60.
    layout.totalLength = spacing * float(layout.rowCount - 1);
    for (int i = 0; i < layout.columnCount * layout.rowCount; ++i)
        layout.positions.push_back(
            Vector3f(float(i % layout.columnCount) * spacing, 0.0f, float(i / layout.columnCount) * spacing));
    return layout;
}

void AddPeasantFlatGrid(GameBuildContext& context, const std::string& file, const char* name,
                        const SpawnGridLayout& layout)
{
    MonoBehaviour* grid = AddSpawnGridBehaviour(context, file, name);
    // SpawnGridRows answers a temporary list that lives until the loop ends, so its rows can be
    // moved out instead of copied.
    for (GameFieldRow& row : SpawnGridRows(layout))
        context.fields.Add(grid, std::move(row));
}

MonoBehaviour* PeasantSceneBehaviourOf(GameObject& holder, const char* className)
{
    // Answers the first behaviour whose script has this class name. Components that are no
    // MonoBehaviour, or that have no script, are passed over, and null means that none matched.
    for (int i = 0; i < holder.GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(&holder.GetComponentAtIndex(i)))
            if (MonoScript* script = behaviour->GetScript())
                if (script->GetScriptClassName() == className)
                    return behaviour;
    return nullptr;
}
} // namespace

// ---- The link choices ---------------------------------------------------------------------------------
GameObject* BuildPeasantChoice(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera =
        AddPeasantSceneRoot(context, file, "Peasant Choice Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // At spacing 2 the grid covers x 0 to 12 and z 0 to 14.
    AddPeasantFlatGrid(context, file, "Choice Grid", PeasantFlatGrid(2.0f));
    AddPeasantSceneProbe(context, file, "Choice Cases", "PeasantChoiceCases");
    return camera;
}

// ---- The mover ---------------------------------------------------------------------------------------
namespace
{
const float kPeasantMoverSpacing = 4.0f;
} // namespace

GameObject* BuildPeasantMover(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    // The camera looks straight down from 40 above the grid's middle: seven columns 4 apart reach
    // x 24 and eight rows reach z 28, so the centre is (12, 14).
    GameObject* camera =
        AddPeasantSceneRoot(context, file, "Peasant Mover Root",
                            GameAt(Vector3f(12.0f, 40.0f, 14.0f), Vector3f(90.0f, 0.0f, 0.0f)));
    const SpawnGridLayout layout = PeasantFlatGrid(kPeasantMoverSpacing);
    AddPeasantFlatGrid(context, file, "Mover Grid", layout);
    // A scene peasant standing exactly on its only start cell, (3, 3).
    const Vector3f& start = layout.positions[3 * layout.columnCount + 3];
    // The placement uses the cell's own position, index 3 * 7 + 3 = 24, which is (12, 0, 12), so
    // the peasant has no distance to cover to reach its start cell.
    GamePeasant placed =
        AddPeasant(context, file, "Start Peasant", kPeasantMan, "WanderBehaviour", GameAt(start));
    context.fields.Add(placed.behaviour, FieldBool("ignoreTurnLimit", true));
    // A start cell is given twice over, as a world position and as a (column, row) pair held in a
    // vector. Both must name the same cell, so a change to the index above needs the same change
    // to the 3, 3 here.
    context.fields.Add(placed.mover,
                       FieldRecordList("startCells", {{FieldVector("position", {start.x, start.y, start.z}),
                                                       FieldVector("gridPosition", {3.0f, 3.0f})}}));
    AddPeasantSceneProbe(context, file, "Mover Probe", "PeasantMoverProbe");
    return camera;
}

// ---- The waker ----------------------------------------------------------------------------------------
GameObject* BuildPeasantWaker(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera =
        AddPeasantSceneRoot(context, file, "Peasant Waker Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // The default 8 rows would end at row 7, while this scene needs row 12 and rows on both sides
    // of it, hence 16.
    const SpawnGridLayout layout = PeasantFlatGrid(kPeasantMoverSpacing, 16);
    AddPeasantFlatGrid(context, file, "Waker Grid", layout);
    // The spawner's giant stands: its mover is off, so the probe sets its cell.
    if (GameObject* giant = AddPlacedObject(context.build, file, "Waker Giant", GamePlacement()))
    {
        // The mover is still added, though switched off, because the probe needs the component in
        // order to set the giant's cell on it.
        if (MonoBehaviour* mover = AddGameBehaviour(context, file, giant, "GiantMover"))
            mover->SetEnabled(false);
        MakeGamePrefab(context.build, file, "Waker Giant Prefab", *giant);
    }
    GameSpawnerParts spawner;
    spawner.name = "Waker Spawner";
    // This is the name of the giant's object, not the "Waker Giant Prefab" name passed to
    // MakeGamePrefab.
    spawner.prefab = "Waker Giant";
    AddGiantSpawner(context, file, spawner);
    // A peasant on row 12 and one without a cell, each with its waker.
    const Vector3f& row12 = layout.positions[12 * layout.columnCount + 3];
    // The two cases differ in their start cell and in where they stand. Row 12, column 3 is index
    // 87, at (12, 0, 48). The other peasant stands at x -8, outside the grid, whose columns begin
    // at x 0.
    const struct
    {
        const char* name;
        bool onRow12;
    } peasants[] = {{"Row Peasant", true}, {"Cellless Peasant", false}};
    for (const auto& peasant : peasants)
    {
        GamePeasant made = AddPeasant(context, file, peasant.name, kPeasantMan, "WanderBehaviour",
                                      GameAt(peasant.onRow12 ? row12 : Vector3f(-8.0f, 0.0f, 0.0f)));
        // Both peasants begin standing, so that a later change of this flag shows that a waker has
        // acted.
        context.fields.Add(made.mover, FieldBool("moving", false));
        // The cellless peasant gets no startCells row at all, which is the case it is there for.
        if (peasant.onRow12)
            context.fields.Add(made.mover,
                               FieldRecordList("startCells", {{FieldVector("position", {row12.x, row12.y, row12.z}),
                                                               FieldVector("gridPosition", {3.0f, 12.0f})}}));
        MonoBehaviour* waker = AddGameBehaviour(context, file, made.root, "PeasantWaker");
        // The waker sits on the peasant's own root and finds the mover there by the peasant's
        // name.
        context.fields.Add(waker, FieldReference("peasant", peasant.name, "PeasantMover"));
        context.fields.Add(waker, FieldInt("rowRange", 3));
    }
    AddPeasantSceneProbe(context, file, "Waker Probe", "PeasantWakerProbe");
    return camera;
}

// ---- The small play behaviours ------------------------------------------------------------------------
namespace
{
// A short bob of the walker's body, looping, named as the walker's clip.
void AddDebugWalkClip(GameBuildContext& context, const std::string& file, const std::string& name,
                      const std::vector<std::string>& bodies)
{
    // A clip that cannot be made is not reported here. BuildSmallPlayBehaviours then fails to find
    // it by name and reports it together with the walkers.
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr)
        return;
    clip->SetName(name.c_str());
    AnimationCurve bob;
    bob.AddKey(Keyframe(0.0f, 0.0f));
    bob.AddKey(Keyframe(0.25f, 0.1f));
    bob.AddKey(Keyframe(0.5f, 0.0f));
    const PPtr<MonoScript> noScript;
    // One clip serves all walkers by carrying a curve for each body's name. A walker has only its
    // own body as a child, so the curve named after the other body finds nothing to move under it.
    for (const std::string& body : bodies)
        clip->SetCurve(body, kTransformClassID, noScript, "m_LocalPosition.y", &bob);
    clip->SetSampleRate(30);
    clip->SetWrapMode(2);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
}

// The walkers share kDebugWalkSpeed and differ in x and factor only, so a difference between their
// walks comes from the factor.
struct DebugWalkerRow
{
    const char* name;
    float x;
    float speedFactor;
};
const DebugWalkerRow kDebugWalkers[] = {{"Walker Times One", -4.0f, 1.0f}, {"Walker Times Two", 4.0f, 2.0f}};
const float kDebugWalkSpeed = 3.0f;
} // namespace

GameObject* BuildSmallPlayBehaviours(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddPeasantSceneRoot(context, file, "Small Play Root",
                                             GameAt(Vector3f(0.0f, 30.0f, 0.0f), Vector3f(90.0f, 0.0f, 0.0f)));
    // The layer's number becomes a mask with one bit set, for example 8 becomes 256. The snaps and
    // the walkers take the mask, not the number.
    const int ground = 1 << context.Layer("Layers.Ground");
    // Ground from x -20 to 20 and z -10 to 10, raised to y 0.5; nothing beyond x 20.
    AddGameGround(context, file, "Snap Ground", assets.plane, assets.ground,
                  GameAt(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(), Vector3f(4.0f, 1.0f, 2.0f)));
    // The first stands 2.5 above the ground at y 0.5. The second has the same height, but its x of
    // 30 lies past the ground's edge at 20. The third is over ground again, 24.5 above it, so only
    // height sets it apart from the first.
    const struct
    {
        const char* name;
        Vector3f position;
    } snaps[] = {{"Snap Over Ground", Vector3f(-10.0f, 3.0f, 5.0f)},
                 {"Snap Over Hole", Vector3f(30.0f, 3.0f, 5.0f)},
                 {"Snap Too High", Vector3f(-12.0f, 25.0f, 5.0f)}};
    for (const auto& snap : snaps)
    {
        MonoBehaviour* behaviour = AddGameBehaviour(
            context, file, AddPlacedObject(build, file, snap.name, GameAt(snap.position)), "GroundSnap");
        // Each snap moves its own object, found by the name just given to it.
        context.fields.Add(behaviour, FieldReference("placedTransform", snap.name, "Transform"));
        context.fields.Add(behaviour, FieldInt("snapLayers", ground));
    }

    GameObject* locked = AddPlacedObject(build, file, "Locked", GamePlacement());
    MonoBehaviour* lock = AddGameBehaviour(context, file, locked, "PoseLock");
    // The lock likewise holds the object it sits on. That object starts at the default placement,
    // away from the locked position, so the lock has something to change.
    context.fields.Add(lock, FieldReference("lockedTransform", "Locked", "Transform"));
    context.fields.Add(lock, FieldVector("lockedPosition", {1.0f, 2.0f, 3.0f}));
    context.fields.Add(lock, FieldVector("lockedForward", {1.0f, 0.0f, 0.0f}));

    // The clip takes its name from the game's constant, so a lookup by that constant and the clip
    // made here agree.
    const std::string walkClip = context.Constant("Animations.Walk");
    std::vector<std::string> bodies;
    // These names become the curves' targets, so they must be put together exactly as the bodies'
    // own names are in the loop below.
    for (const DebugWalkerRow& walker : kDebugWalkers)
        bodies.push_back(std::string(walker.name) + " Body");
    AddDebugWalkClip(context, file, walkClip, bodies);
    // The clip is looked up by name, so this has to come after AddDebugWalkClip. A null result is
    // caught by the check inside the loop.
    AnimationClip* clip = FindGameAsset<AnimationClip>(walkClip.c_str());
    for (const DebugWalkerRow& walker : kDebugWalkers)
    {
        // The root's y of 0.5 is the height of the raised ground, so the walkers start standing on
        // it, 2 inside its edge at z -10.
        GameObject* root = AddPlacedObject(build, file, walker.name, GameAt(Vector3f(walker.x, 0.5f, -8.0f)));
        GameObject* body = AddGameMeshObject(build, file, (std::string(walker.name) + " Body").c_str(),
                                             FindGameAsset<Mesh>("Capsule.fbx"), assets.giantSkin,
                                             GameAt(Vector3f(0.0f, 1.0f, 0.0f)));
        Animation* animation = AddGameComponent<Animation>(build, file, root);
        // One missing piece ends the whole scene here: the failure is recorded, and the steering
        // giant and the probe are not added.
        if (root == nullptr || body == nullptr || animation == nullptr || clip == nullptr)
        {
            context.Fail("the walkers or their walk clip could not be made");
            return camera;
        }
        MakeGameChild(*root, *body);
        animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
        // The clip is set as the default as well as listed, because automatic play starts the
        // default clip.
        animation->SetClip(PPtr<AnimationClip>(clip));
        animation->SetPlayAutomatically(true);
        MonoBehaviour* walking = AddGameBehaviour(context, file, root, "DebugWalker");
        context.fields.Add(walking, FieldReference("walkAnimation", walker.name, "Animation"));
        context.fields.Add(walking, FieldFloat("walkSpeed", kDebugWalkSpeed));
        context.fields.Add(walking, FieldFloat("speedFactor", walker.speedFactor));
        context.fields.Add(walking, FieldInt("snapLayers", ground));
    }

    // A giant standing at the origin with its aiming, and its steering view.
    const Vector3f north(0.0f, 0.0f, 1.0f);
    // The names form a chain: the line is named by the segment, and the segment by the giant, so
    // renaming one means changing the next link too. The line runs 40 straight north from the
    // giant's place at the origin.
    AddWaypointPath(
        context, file, "Steering Line", GamePlacement(),
        {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {Vector3f(0.0f, 0.0f, 40.0f), north, -4.0f, 4.0f}}, false);
    AddLevelSegments(context, file, {{"Steering Segment", "Steering Line"}});
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    // The scene has its own camera looking down, so the giant brings none. Combat is on because
    // the view below refers to the giant's GiantCombat and AimController.
    parts.camera = false;
    parts.combat = true;
    // Its rage meter finds the level's world labels when it starts.
    AddWorldLabelSpawner(context, file, "Steering ");
    GameObject* giant = AddGiant(context, file, "Steering Giant", GamePlacement(), "Steering Segment", parts);
    // It stands: its mover would walk it off the view's plane.
    if (MonoBehaviour* mover = giant != nullptr ? PeasantSceneBehaviourOf(*giant, "GiantMover") : nullptr)
        mover->SetEnabled(false);
    MonoBehaviour* view = AddGameBehaviour(context, file, giant, "SteeringDebugView");
    context.fields.Add(view, FieldReference("giantMover", "Steering Giant", "GiantMover"));
    context.fields.Add(view, FieldReference("giantCombat", "Steering Giant", "GiantCombat"));
    context.fields.Add(view, FieldReference("aimController", "Steering Giant", "AimController"));

    AddPeasantSceneProbe(context, file, "Small Play Probe", "SmallPlayProbe");
    return camera;
}

// ---- The playable level's villagers and the benchmark's level ----------------------------------------
GameObject* BuildPeasantLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera =
        AddPeasantSceneRoot(context, file, "Peasant Level Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // The scene holds nothing but its camera and this probe; the villagers it follows stand in the
    // playable level.
    AddPeasantSceneProbe(context, file, "Villager Probe", "VillagerProbe");
    return camera;
}

namespace
{
// The playable level's file, built after level 0.
const char kPeasantBenchmarkLevelFile[] = "level0";
} // namespace

GameObject* BuildPeasantBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera =
        AddPeasantSceneRoot(context, file, "Peasant Benchmark Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddPeasantSceneProbe(context, file, "Level Loader", "PlayableLevelLoader");
    // The host lives in the playable level of this build only, beside the prefab it copies.
    context.afterFields.push_back([](GameBuildContext& after) {
        // This runs after the fields' step, so the host's row goes into a table of its own that is
        // applied on the spot instead of into context.fields.
        MonoBehaviour* host = AddGameBehaviour(
            after, kPeasantBenchmarkLevelFile,
            AddPlacedObject(after.build, kPeasantBenchmarkLevelFile, "Peasant Benchmark Host", GamePlacement()),
            "PeasantBenchmarkHost");
        GameFieldTable rows;
        // The prefab is named by the look's own prefabName, which has to match one of the
        // templates that AddLevelPeasants makes.
        rows.Add(host, FieldReference("prefab", kPeasantMan.prefabName, "GameObject"));
        std::string reason;
        if (!rows.Apply(reason))
            after.Fail("the peasant benchmark's host: " + reason);
    });
    return camera;
}
