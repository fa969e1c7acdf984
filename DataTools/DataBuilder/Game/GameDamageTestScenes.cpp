/*
 * Builds the scenes that exercise hits, scoring and score labels. BuildGiantDamage assembles the
 * full stage: world labels, a score keeper that uses them, a giant prefab with its spawner, a
 * house whose hit result is rewritten by a trigger, and props for a shader override. The label
 * benchmark and the label fault scene share BuildScoreLabelScene and differ mainly in the
 * behaviour on their host object. Parts are linked either by object name or directly by component;
 * a direct link needs its component made first, which fixes the order of labels before scoring.
 */
#include "DataTools/DataBuilder/Game/GameDamageTestScenes.h"

#include "DataTools/DataBuilder/DemoShaders.h"
#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameGiantCombat.h"
#include "DataTools/DataBuilder/Game/GameGiantDamage.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GamePresentationLevel.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTextTables.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// These names are the links between the giant, its segment, its spawner and the pickup label. Rows
// find objects by name across the build's levels, so each must stay unique.
const char kGiantName[] = "Damage Giant";
const char kSegmentName[] = "Damage Giant Segment";
const char kSpawnerName[] = "Damage Giant Spawner";

// Finds the first script component whose class name matches exactly, or answers null. It is needed
// because AddWorldLabelSpawner answers a game object, while the rows that use the labels need the
// behaviour on it.
MonoBehaviour* DamageSceneScriptOf(GameObject& gameObject, const char* className)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(&gameObject.GetComponentAtIndex(i)))
            if (behaviour->GetScriptClassName() == className)
                return behaviour;
    return nullptr;
}

// The giant's template, made a prefab: a straight path along +z with its segment and grid.
void AddDamageGiant(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // Gives "Damage Giant Line", the name by which the segment and the spawn grid below refer to
    // the path.
    const std::string path = std::string(kGiantName) + " Line";
    const Vector3f north(0.0f, 0.0f, 1.0f);
    // Two nodes 100 units apart, both facing +z, so the giant walks a straight line from the
    // origin.
    AddWaypointPath(context, file, path.c_str(), GamePlacement(),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {north * 100.0f, north, -4.0f, 4.0f}}, false);
    AddLevelSegments(context, file, {{kSegmentName, path}});
    AddLevelSpawnGrid(context, file, {path});
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.weapon = assets.backdrop;
    // The scene has its own fixed camera, so the giant is built without one; combat is on because
    // this scene is about its hits.
    parts.camera = false;
    parts.combat = true;
    if (GameObject* giant = AddGiant(context, file, kGiantName, GamePlacement(), kSegmentName, parts))
        MakeGamePrefab(context.build, file, "Damage Giant Prefab", *giant);
    GameSpawnerParts spawner;
    spawner.name = kSpawnerName;
    // Names the giant itself rather than the holder "Damage Giant Prefab", so what gets copied is
    // the giant without its inactive parent.
    spawner.prefab = kGiantName;
    spawner.startSegment = kSegmentName;
    AddGiantSpawner(context, file, spawner);
}

// The keeper (rage 2, weapon 3) on the level's scoring object, its labels drawn by the world labels.
void AddDamageScoring(GameBuildContext& context, const std::string& file, MonoBehaviour* labels)
{
    GameObject* holder = AddPlacedObject(context.build, file, "Damage Scoring", GamePlacement());
    MonoBehaviour* keeper = AddGameBehaviour(context, file, holder, "ScoreKeeper");
    MonoBehaviour* spawner = AddGameBehaviour(context, file, holder, "ScoreLabelSpawner");
    // A null labels argument counts as a failure too. Callers may therefore pass on whatever the
    // lookup gave them, and the missing label spawner is reported here.
    if (holder == nullptr || keeper == nullptr || spawner == nullptr || labels == nullptr)
    {
        context.Fail("the damage scene's scoring could not be made");
        return;
    }
    holder->SetTag(context.Tag("Tags.Scoring"));
    context.fields.Add(keeper, FieldInt("rageMultiplier", 2));
    context.fields.Add(keeper, FieldInt("weaponMultiplier", 3));
    // These two rows point at the components themselves instead of naming an object, so they do
    // not depend on any name being unique.
    context.fields.Add(spawner, FieldObjectReference("keeper", *keeper));
    context.fields.Add(spawner, FieldObjectReference("labelSpawner", *labels));
}
// A house struck through a trigger before it: its receiver, descriptor and
// spawner as the scene has them (rubble A, peasants A, a house), the trigger
// (a child before its front) rewriting them to rubble B, peasants B and a
// barn; two first hitters (kinematic triggers), far below until the probe
// moves both into the trigger in one frame. The spawner has no cells: it
// releases nobody, its groups show what it would release.
void AddDamageOverride(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    const char* const stand[] = {"Damage Rubble A", "Damage Rubble B", "Damage Peasant A", "Damage Peasant B"};
    // The four replacement objects are plain boxes parked 500 units down, where they stay out of
    // the picture. They exist so that the rows below have something to name.
    for (const char* name : stand)
        AddGameMeshObject(build, file, name, assets.cube, assets.ground, GameAt(Vector3f(0.0f, -500.0f, 0.0f)));
    GameObject* house = AddPlacedObject(build, file, "Damage House", GameAt(Vector3f(30.0f, 0.0f, 30.0f)));
    GameObject* trigger = AddPlacedObject(build, file, "Damage Override", GameAt(Vector3f(0.0f, 1.0f, -3.0f)));
    BoxCollider* houseBox = AddGameComponent<BoxCollider>(build, file, house);
    BoxCollider* triggerBox = AddGameComponent<BoxCollider>(build, file, trigger);
    MonoBehaviour* unit = AddGameBehaviour(context, file, house, "UnitDescriptor");
    MonoBehaviour* spawner = AddGameBehaviour(context, file, house, "StreamedSpawner");
    MonoBehaviour* receiver = AddGameBehaviour(context, file, house, "ReplacingHitReceiver");
    MonoBehaviour* rewrite = AddGameBehaviour(context, file, trigger, "HitOverrideTrigger");
    if (houseBox == nullptr || triggerBox == nullptr || unit == nullptr || spawner == nullptr || receiver == nullptr ||
        rewrite == nullptr)
    {
        context.Fail("the damage scene's overridden house could not be made");
        return;
    }
    // From here on the trigger's position is relative to the house, so it moves with it: (0, 1,
    // -3) beside a house at (30, 0, 30) is (30, 1, 27) in the scene.
    MakeGameChild(*house, *trigger);
    // The house's box reaches from z = -2 to 2 and from the ground up to 2. The trigger's spans z
    // = -3.5 to -2.5, which leaves half a unit between them, so a hitter placed in the trigger
    // need not touch the house as well.
    houseBox->SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    houseBox->SetSize(Vector3f(4.0f, 2.0f, 4.0f));
    triggerBox->SetIsTrigger(true);
    triggerBox->SetSize(Vector3f(3.0f, 2.0f, 1.0f));
    // The house starts as unit type 4; the trigger's own row below carries 8, the barn it is to
    // become.
    context.fields.Add(unit, FieldInt("unitType", 4));
    // Two groups of the same peasant, 2 and 3, so that a rewrite has more than one group to
    // change: if it reached just the first, three of Peasant A would remain.
    context.fields.Add(spawner, FieldRecordList("spawnGroups",
                                                {{FieldReference("prefab", "Damage Peasant A", "GameObject"), FieldInt("count", 2)},
                                                 {FieldReference("prefab", "Damage Peasant A", "GameObject"), FieldInt("count", 3)}}));
    context.fields.Add(receiver, FieldReference("replacement", "Damage Rubble A", "GameObject"));
    context.fields.Add(rewrite, FieldReference("replacement", "Damage Rubble B", "GameObject"));
    context.fields.Add(rewrite, FieldReference("spawnPrefab", "Damage Peasant B", "GameObject"));
    // The target is the receiver on the house, given directly, since the trigger sits on a child
    // object and has no receiver beside it.
    context.fields.Add(rewrite, FieldObjectReference("target", *receiver));
    context.fields.Add(rewrite, FieldInt("unitType", 8));
    for (const char* name : {"Damage Hitter 1", "Damage Hitter 2"})
    {
        // Both hitters wait at the same spot, 200 units down and clear of the trigger and the
        // house.
        GameObject* hitter = AddPlacedObject(build, file, name, GameAt(Vector3f(30.0f, -200.0f, 20.0f)));
        BoxCollider* box = AddGameComponent<BoxCollider>(build, file, hitter);
        Rigidbody* body = AddGameComponent<Rigidbody>(build, file, hitter);
        if (box == nullptr || body == nullptr)
            continue;
        hitter->SetTag(context.Tag("Tags.FirstHitter"));
        // A trigger like the giant's hit box: a kinematic body meets static
        // shapes only through a trigger of its own.
        box->SetIsTrigger(true);
        // Physics does not push or drop a kinematic body, so the hitter stays where it was put
        // until the probe moves it.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
}

// Two boxes of one material under a group with the shader override, a third
// of that material outside it and a fourth of another material.
void AddDamageShaderOverride(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    // One material object serves props A and B and the lone prop. If the override changed the
    // material itself instead of what its group draws with, the lone prop would change too and
    // give it away.
    Material* shared = AddTintedMaterial(context, file, "DamageSharedPaint", assets.ground, "GameMeadow",
                                         ColorRGBAf(0.9f, 0.5f, 0.3f, 1.0f));
    Material* other = AddTintedMaterial(context, file, "DamageOtherPaint", assets.ground, "GameMeadow",
                                        ColorRGBAf(0.3f, 0.5f, 0.9f, 1.0f));
    // Looked up among the registered shaders; a null answer fails the scene below instead of
    // leaving the override without its shader.
    Shader* shader = FindRegisteredShader("VertexLit");
    GameObject* group = AddPlacedObject(build, file, "Damage Props", GameAt(Vector3f(-30.0f, 0.0f, 30.0f)));
    MonoBehaviour* behaviour = AddGameBehaviour(context, file, group, "ShaderOverride");
    if (shared == nullptr || other == nullptr || shader == nullptr || behaviour == nullptr)
    {
        context.Fail("the damage scene's shader override could not be made");
        return;
    }
    context.fields.Add(behaviour, FieldObjectReference("shader", *shader));
    // As children of the group, both props stand at its place, (-30, 0.5, 30) in the scene. The
    // two made after them have no parent, and their positions, 4 and 6 units further along -x, are
    // the scene's own.
    for (const char* name : {"Damage Prop A", "Damage Prop B"})
        if (GameObject* prop = AddGameMeshObject(build, file, name, assets.cube, shared, GameAt(Vector3f(0.0f, 0.5f, 0.0f))))
            MakeGameChild(*group, *prop);
    AddGameMeshObject(build, file, "Damage Lone Prop", assets.cube, shared, GameAt(Vector3f(-34.0f, 0.5f, 30.0f)));
    AddGameMeshObject(build, file, "Damage Other Prop", assets.cube, other, GameAt(Vector3f(-36.0f, 0.5f, 30.0f)));
}
} // namespace

// Order matters in the first half: the world labels come before the scoring and the pickup label,
// because both hold a direct reference to the label spawner's behaviour.
GameObject* BuildGiantDamage(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, "Giant Damage Root", root, FirstLevelPathID(file));
    // From a height of 7, a view 25 degrees down meets the ground about 15 ahead, near z = 7, so
    // the picture is centred on the early part of the giant's path.
    Camera* camera = AddGameCamera(build, file, "Main Camera", GameAt(Vector3f(0.0f, 7.0f, -8.0f), Vector3f(25.0f, 0.0f, 0.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    AddGameSun(build, file, GameAt(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(50.0f, -30.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.8f);
    // Null when the camera failed, and then also the scene's answer to the builder.
    GameObject* view = camera != nullptr ? &camera->GetGameObject() : nullptr;
    AddGameListener(build, file, view);

    AddInterfaceRoot(context, file);
    GameObject* labels = AddWorldLabelSpawner(context, file, "Damage ");
    MonoBehaviour* labelSpawner = labels != nullptr ? DamageSceneScriptOf(*labels, "WorldLabelSpawner") : nullptr;
    AddDamageScoring(context, file, labelSpawner);
    AddDamageGiant(context, file, assets);
    // Shares the object of the world labels, so it is made only when that object exists.
    MonoBehaviour* bonus = labels != nullptr ? AddGameBehaviour(context, file, labels, "WeaponPickupLabel") : nullptr;
    // No failure is raised here for a missing label spawner, because AddDamageScoring has already
    // reported it.
    if (bonus != nullptr && labelSpawner != nullptr)
    {
        context.fields.Add(bonus, FieldObjectReference("labelSpawner", *labelSpawner));
        // The giant's spawner is given by name, unlike the label spawner, since AddDamageGiant
        // answers nothing that could be referred to directly.
        context.fields.Add(bonus, FieldReference("giantSpawner", kSpawnerName, "PrefabSpawner"));
    }
    // Two clubs beside the path, out of the giant's reach until the probe moves them.
    GameGiantCombatParts club;
    club.cube = assets.cube;
    club.weapon = assets.backdrop;
    // The path runs along x = 0, so the clubs lie 12 and 14 units to its side, level with z = 10.
    // Both are made from the same parts.
    AddWeaponPickup(context, file, "Damage Club A", GameAt(Vector3f(-12.0f, 0.5f, 10.0f)), club, 1);
    AddWeaponPickup(context, file, "Damage Club B", GameAt(Vector3f(-14.0f, 0.5f, 10.0f)), club, 1);
    AddDamageOverride(context, file, assets);
    AddDamageShaderOverride(context, file, assets);
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "DamageProbe", GamePlacement()), "DamageProbe");
    return view;
}

// Holds little more than a camera and the probe. It uses none of the helpers above, so the scene
// brings no giant, scoring or labels of its own.
GameObject* BuildDamageLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, "Damage Level Root", root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(context.build, file, "Main Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "DamageLevelProbe");
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

namespace
{
// A camera over the level's scoring (keeper and score labels) and the world
// labels, with one behaviour of the class on "Host"; answers the camera.
GameObject* BuildScoreLabelScene(GameBuildContext& context, const std::string& file, const char* rootName,
                                 const char* hostClass)
{
    // Like the stage above but without a giant, house or props, so the host behaviour has the
    // scoring and its labels to itself. The host's class is given by name, which lets one function
    // serve both scenes below.
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, rootName, root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(build, file, "Main Camera", GameAt(Vector3f(0.0f, 7.0f, -8.0f), Vector3f(25.0f, 0.0f, 0.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    AddInterfaceRoot(context, file);
    GameObject* labels = AddWorldLabelSpawner(context, file, "Score ");
    // When the labels or their behaviour are missing, the null goes through to AddDamageScoring,
    // which fails the build.
    AddDamageScoring(context, file, labels != nullptr ? DamageSceneScriptOf(*labels, "WorldLabelSpawner") : nullptr);
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "Host", GamePlacement()), hostClass);
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}
} // namespace

GameObject* BuildScoreLabelBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    // Needs nothing beyond the common scene; the work is left to the host behaviour.
    return BuildScoreLabelScene(context, file, "Score Label Benchmark Root", "ScoreLabelBenchmarkHost");
}

// Besides the device's table, one without the score captions among the resources.
GameObject* BuildScoreLabelFaults(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = BuildScoreLabelScene(context, file, "Score Label Faults Root", "ScoreLabelFaultProbe");
    // The table is well-formed JSON with a language, a version and a single text, "title.start".
    // Reading it can therefore succeed while a lookup of a score caption finds nothing, which
    // separates a missing caption from an unreadable table.
    AddGameTextResource(context, file, "Tests/CaptionlessTable", "CaptionlessTable",
                        "{\"language\": \"en\", \"version\": 2, \"texts\": {\"title.start\": \"Walk on, giant\"}}");
    return camera;
}
