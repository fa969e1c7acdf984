#include "DataTools/DataBuilder/Game/GameDamageTestScenes.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameGiantCombat.h"
#include "DataTools/DataBuilder/Game/GameGiantDamage.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kGiantName[] = "Damage Giant";
const char kSegmentName[] = "Damage Giant Segment";
const char kSpawnerName[] = "Damage Giant Spawner";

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
    const std::string path = std::string(kGiantName) + " Line";
    const Vector3f north(0.0f, 0.0f, 1.0f);
    AddWaypointPath(context, file, path.c_str(), GamePlacement(),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {north * 100.0f, north, -4.0f, 4.0f}}, false);
    AddLevelSegments(context, file, {{kSegmentName, path}});
    AddLevelSpawnGrid(context, file, {path});
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.weapon = assets.backdrop;
    parts.camera = false;
    parts.combat = true;
    if (GameObject* giant = AddGiant(context, file, kGiantName, GamePlacement(), kSegmentName, parts))
    {
        AddGiantPickUpVolume(context, file, *giant);
        MakeGamePrefab(context.build, file, "Damage Giant Prefab", *giant);
    }
    GameSpawnerParts spawner;
    spawner.name = kSpawnerName;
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
    if (holder == nullptr || keeper == nullptr || spawner == nullptr || labels == nullptr)
    {
        context.Fail("the damage scene's scoring could not be made");
        return;
    }
    holder->SetTag(context.Tag("Tags.Scoring"));
    context.fields.Add(keeper, FieldInt("rageMultiplier", 2));
    context.fields.Add(keeper, FieldInt("weaponMultiplier", 3));
    context.fields.Add(spawner, FieldObjectReference("keeper", *keeper));
    context.fields.Add(spawner, FieldObjectReference("labelSpawner", *labels));
}
} // namespace

GameObject* BuildGiantDamage(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, "Giant Damage Root", root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(build, file, "Main Camera", GameAt(Vector3f(0.0f, 7.0f, -8.0f), Vector3f(25.0f, 0.0f, 0.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    AddGameSun(build, file, GameAt(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(50.0f, -30.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.8f);
    GameObject* view = camera != nullptr ? &camera->GetGameObject() : nullptr;
    AddGameListener(build, file, view);

    AddInterfaceRoot(context, file);
    GameObject* labels = AddWorldLabelSpawner(context, file, "Damage ");
    MonoBehaviour* labelSpawner = labels != nullptr ? DamageSceneScriptOf(*labels, "WorldLabelSpawner") : nullptr;
    AddDamageScoring(context, file, labelSpawner);
    AddDamageGiant(context, file, assets);
    MonoBehaviour* bonus = labels != nullptr ? AddGameBehaviour(context, file, labels, "WeaponPickupLabel") : nullptr;
    if (bonus != nullptr && labelSpawner != nullptr)
    {
        context.fields.Add(bonus, FieldObjectReference("labelSpawner", *labelSpawner));
        context.fields.Add(bonus, FieldReference("giantSpawner", kSpawnerName, "PrefabSpawner"));
    }
    // Two clubs beside the path, out of the giant's reach until the probe moves them.
    GameGiantCombatParts club;
    club.cube = assets.cube;
    club.weapon = assets.backdrop;
    AddWeaponPickup(context, file, "Damage Club A", GameAt(Vector3f(-12.0f, 0.5f, 10.0f)), club, 1);
    AddWeaponPickup(context, file, "Damage Club B", GameAt(Vector3f(-14.0f, 0.5f, 10.0f)), club, 1);
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "DamageProbe", GamePlacement()), "DamageProbe");
    return view;
}
