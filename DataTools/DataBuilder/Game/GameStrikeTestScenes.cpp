#include "DataTools/DataBuilder/Game/GameStrikeTestScenes.h"

#include <cmath>

#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameGiantAttack.h"
#include "DataTools/DataBuilder/Game/GameGiantCombat.h"
#include "DataTools/DataBuilder/Game/GameHitReceivers.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// Not "Giant" nor the other test scenes' "Walker": field rows find giants by name.
const char kStriker[] = "Striker";
const float kStrikePathLength = 100.0f;
// Where the probe stops the giant: a fifth of the path, its start fraction.
const float kStrikeStandAt = 20.0f;

GamePlacement StrikePlacement(const Vector3f& position, const Vector3f& euler = Vector3f(0.0f, 0.0f, 0.0f),
                 const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.euler = euler;
    placement.scale = scale;
    return placement;
}

struct StrikeScene
{
    const char* root;
    // The path's heading: +z, or +x.
    Vector3f heading;
    const char* probe;
    GamePlacement camera;
    // The attack input, the torso aim and the weapon swing with its zones and marker.
    bool attack = false;
    // More units of the scene's own, once the giant stands.
    GameStrikeUnits units = nullptr;
};

// A point of the scene from the giant's stand: ahead along the heading, to its right, and up.
Vector3f FromStrikeStand(const Vector3f& heading, float ahead, float right, float up)
{
    // The giant's right is the heading turned a quarter to the right about y.
    const Vector3f rightward(heading.z, 0.0f, -heading.x);
    return heading * (kStrikeStandAt + ahead) + rightward * right + Vector3f(0.0f, up, 0.0f);
}

// A unit's cube with its collider on the units' layer and an AttackTarget of
// the kind, its own object the target's; optionally a probe recording what
// enters its collider.
GameObject* AddStrikeUnit(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                    const char* name, const Vector3f& position, int kind, bool recorded)
{
    DemoDataBuild& build = context.build;
    GameObject* unit = AddGameMeshObject(build, file, name, assets.cube, assets.ground,
                                         StrikePlacement(position, Vector3f(), Vector3f(1.0f, 2.0f, 1.0f)));
    if (unit == nullptr)
        return nullptr;
    unit->SetLayer(context.Layer("Layers.Units"));
    AddGameComponent<BoxCollider>(build, file, unit);
    MonoBehaviour* target = AddGameBehaviour(context, file, unit, "AttackTarget");
    context.fields.Add(target, FieldReference("targetObject", name, "GameObject"));
    context.fields.Add(target, FieldInt("kind", kind));
    if (recorded)
        AddGameBehaviour(context, file, unit, "TriggerRecorder");
    return unit;
}

// The attack parts, the marker's ends ahead of and behind the stand, and the
// targets of the zones: one in each zone ("Forward Zone Target" with a second
// collider on a child), and one of a kind that starts no action.
void AddStrikeAttack(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                     GameObject& striker, const Vector3f& h)
{
    DemoDataBuild& build = context.build;
    GameObject* ahead = AddPlacedObject(build, file, "Marker End Ahead", StrikePlacement(FromStrikeStand(h, 30.0f, 0.0f, 3.0f)));
    GameObject* behind = AddPlacedObject(build, file, "Marker End Behind", StrikePlacement(FromStrikeStand(h, -30.0f, 0.0f, 0.0f)));
    if (ahead == nullptr || behind == nullptr)
        return;
    AddGiantAttack(context, file, striker, *ahead, *behind);
    if (GameObject* house = AddStrikeUnit(context, file, assets, "Forward Zone Target", FromStrikeStand(h, 3.0f, 7.0f, 1.0f), 1, false))
    {
        GameObject* porch = AddPlacedObject(build, file, "Forward Zone Target Porch", StrikePlacement(Vector3f(0.0f, 0.0f, -0.6f)));
        if (porch != nullptr)
        {
            porch->SetLayer(context.Layer("Layers.Units"));
            AddGameComponent<BoxCollider>(build, file, porch);
            MonoBehaviour* target = AddGameBehaviour(context, file, porch, "AttackTarget");
            context.fields.Add(target, FieldReference("targetObject", "Forward Zone Target", "GameObject"));
            MakeGameChild(*house, *porch);
        }
    }
    AddStrikeUnit(context, file, assets, "Reverse Zone Target", FromStrikeStand(h, 3.0f, -7.0f, 1.0f), 1, false);
    AddStrikeUnit(context, file, assets, "Odd Target", FromStrikeStand(h, 6.0f, -2.0f, 1.0f), 5, false);
}

GameObject* BuildStrikeScene(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                             const StrikeScene& scene)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, scene.root, root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(build, file, "Main Camera", scene.camera, context.Tag("Tags.Camera"),
                                   ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    AddGameSun(build, file, StrikePlacement(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(50.0f, -30.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.8f);
    const Vector3f& h = scene.heading;
    AddWaypointPath(context, file, "Strike Line", GamePlacement(),
                    {{Vector3f(0.0f, 0.0f, 0.0f), h, -4.0f, 4.0f}, {h * kStrikePathLength, h, -4.0f, 4.0f}}, false);
    AddLevelSegments(context, file, {{"Strike Segment", "Strike Line"}});
    AddLevelSpawnGrid(context, file, {"Strike Line"});
    // The giant's rage meter finds the level's world labels when it starts,
    // and a grab's rage value in the points table (the scenes with units of
    // their own bring theirs).
    AddWorldLabelSpawner(context, file, "Strike ");
    if (scene.units == nullptr)
        if (GameObject* scoring = AddPlacedObject(build, file, "Strike Scoring", GamePlacement()))
        {
            scoring->SetTag(context.Tag("Tags.Scoring"));
            MonoBehaviour* table = AddGameBehaviour(context, file, scoring, "ScoringInfo");
            context.fields.Add(table, ObjectScoreRows({{0 /* the grab target's Peasant */, 5, 10, 10.0f}}));
        }
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.weapon = assets.backdrop;
    parts.camera = false;
    parts.combat = true;
    GameObject* striker = AddGiant(context, file, kStriker, GamePlacement(), "Strike Segment", parts);
    if (scene.attack && striker != nullptr)
        AddStrikeAttack(context, file, assets, *striker, h);
    // Straight ahead of the stand: the units the sweeps reach or miss, and a target between.
    AddStrikeUnit(context, file, assets, "Near Unit", FromStrikeStand(h, 8.0f, 0.0f, 1.0f), 1, true);
    AddStrikeUnit(context, file, assets, "Far Unit", FromStrikeStand(h, 12.0f, 0.0f, 1.0f), 1, true);
    AddStrikeUnit(context, file, assets, "Aim Target", FromStrikeStand(h, 5.0f, 0.0f, 1.0f), 1, false);
    // Where a sweep lands that turns a world-space range by the giant's heading once more.
    AddStrikeUnit(context, file, assets, "Wrong Way Unit", FromStrikeStand(h, 0.0f, 8.0f, 1.0f), 1, true);
    // StrikePlacement 45 degrees to the right, and a grab target with a collider on a child too.
    AddStrikeUnit(context, file, assets, "Right Target", FromStrikeStand(h, 5.0f, 5.0f, 1.0f), 1, false);
    if (GameObject* grabbed = AddStrikeUnit(context, file, assets, "Grab Target", FromStrikeStand(h, 4.0f, -3.0f, 1.0f), 0, false))
    {
        // A grab ends in the unit's hit receiver, which this one's reaches
        // by grabs alone: no forwarder passes it any contact.
        AddGameBehaviour(context, file, grabbed, "UnitDescriptor");
        AddGameBehaviour(context, file, grabbed, "ReplacingHitReceiver");
        GameObject* part = AddPlacedObject(build, file, "Grab Target Part", StrikePlacement(Vector3f(0.0f, 0.75f, 0.0f)));
        if (part != nullptr)
        {
            AddGameComponent<BoxCollider>(build, file, part);
            MakeGameChild(*grabbed, *part);
        }
    }
    GameGiantCombatParts clubs;
    clubs.cube = assets.cube;
    clubs.weapon = assets.backdrop;
    const Vector3f clubScale(0.35f, 0.35f, 3.0f);
    // Lengthwise along the path, beside it: across it, a club 3 to the side
    // would reach into the giant's pick-up volume and be taken up.
    const Vector3f alongPath(0.0f, std::atan2(h.x, h.z) * (180.0f / kPI), 0.0f);
    AddWeaponPickup(context, file, "Weapon Pickup A", StrikePlacement(FromStrikeStand(h, 4.0f, 3.0f, 0.2f), alongPath, clubScale),
                    clubs, 1);
    AddWeaponPickup(context, file, "Weapon Pickup B", StrikePlacement(FromStrikeStand(h, 6.0f, 3.0f, 0.2f), alongPath, clubScale),
                    clubs, 1);
    if (scene.units != nullptr && striker != nullptr)
        scene.units(context, file, assets, *striker);
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "Probe", GamePlacement()), scene.probe);
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

const Vector3f kStrikeNorth(0.0f, 0.0f, 1.0f);
const Vector3f kStrikeEast(1.0f, 0.0f, 0.0f);
// Above and behind the stand, looking down the path.
const GamePlacement kStrikeBehind = StrikePlacement(Vector3f(0.0f, 14.0f, kStrikeStandAt - 14.0f), Vector3f(35.0f, 0.0f, 0.0f));
// Beside the stand on the giant's right, at shoulder height, looking at its side.
const GamePlacement kStrikeBeside = StrikePlacement(Vector3f(16.0f, 3.5f, kStrikeStandAt + 2.0f), Vector3f(0.0f, -90.0f, 0.0f));
const GamePlacement kStrikeBehindEast = StrikePlacement(Vector3f(kStrikeStandAt - 14.0f, 14.0f, 0.0f), Vector3f(35.0f, 90.0f, 0.0f));
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildGiantBlends(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Blends Root", kStrikeNorth, "BlendProbe", kStrikeBehind});
}

GameObject* BuildGiantWear(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Wear Root", kStrikeNorth, "WearProbe", kStrikeBehind});
}

GameObject* BuildGiantRepick(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Repick Root", kStrikeNorth, "RepickProbe", kStrikeBehind});
}

GameObject* BuildGiantArcs(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Arcs Root", kStrikeNorth, "ArcProbe", kStrikeBehind});
}

GameObject* BuildGiantSweep(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Sweep Root", kStrikeNorth, "SweepProbe", kStrikeBehind});
}

GameObject* BuildGiantGrab(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Grab Root", kStrikeNorth, "GrabProbe", kStrikeBehind});
}

GameObject* BuildGiantLostCarry(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Lost Carry Root", kStrikeNorth, "LostCarryProbe", kStrikeBehind});
}

GameObject* BuildGiantStrikeFrames(GameBuildContext& context, const std::string& file,
                                   const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Strike Frames Root", kStrikeNorth, "StrikeFramesProbe", kStrikeBeside});
}

GameObject* BuildGiantStrikeEast(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildStrikeScene(context, file, assets, {"Giant Strike East Root", kStrikeEast, "EastStrikeProbe", kStrikeBehindEast});
}

GameObject* BuildGiantAttack(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    StrikeScene scene = {"Giant Attack Root", kStrikeNorth, "AttackProbe", kStrikeBehind};
    scene.attack = true;
    return BuildStrikeScene(context, file, assets, scene);
}

GameObject* BuildGiantStrikeSceneWith(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                                      const char* root, const char* probe, GameStrikeUnits units)
{
    StrikeScene scene = {root, kStrikeNorth, probe, kStrikeBehind};
    scene.attack = true;
    scene.units = units;
    return BuildStrikeScene(context, file, assets, scene);
}

Vector3f GameStrikeStandPoint(float ahead, float right, float up)
{
    return FromStrikeStand(kStrikeNorth, ahead, right, up);
}

GameObject* AddGameStrikeUnit(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                              const char* name, const Vector3f& position, int kind)
{
    return AddStrikeUnit(context, file, assets, name, position, kind, false);
}
