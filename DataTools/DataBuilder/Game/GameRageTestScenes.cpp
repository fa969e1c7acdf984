#include "DataTools/DataBuilder/Game/GameRageTestScenes.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameGiantRage.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

// Sections: common parts; the scenes.
namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// The unit types the probes gain from (UnitDescriptor.UnitType's numbers):
// 10 for a peasant, 25 for the grabbed child peasant, 0 for a house; the
// giant's damage (19) has no entry.
const GameUnitScore kRageScores[] = {{0, 5, 10, 10.0f}, {2, 0, 0, 25.0f}, {4, 0, 50, 0.0f}};

// The scene's root, a main camera behind and above the origin looking at
// it (the scene's ear too), and the sun.
GameObject* AddRageSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName,
                             const GamePlacement& eye)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, rootName, root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(build, file, "Main Camera", eye, context.Tag("Tags.Camera"),
                                   ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    AddGameSun(build, file, GameAt(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(50.0f, -30.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.8f);
    GameObject* view = camera != nullptr ? &camera->GetGameObject() : nullptr;
    AddGameListener(build, file, view);
    return view;
}

// Behind and above the giant, which its mover stands a fifth along its path (20 ahead).
const GamePlacement kRageEye = GameAt(Vector3f(0.0f, 7.0f, 8.0f), Vector3f(15.0f, 0.0f, 0.0f));

GameGiantParts RageGiantParts(const GameSharedAssets& assets)
{
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.weapon = assets.backdrop;
    parts.camera = false;
    parts.combat = true;
    parts.rage = true;
    return parts;
}

// A straight path along +z from the origin with its segment and grid, for a giant of that name.
GameObject* AddRageGiant(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                         const std::string& name)
{
    const std::string path = name + " Line";
    const std::string segment = name + " Segment";
    const Vector3f north(0.0f, 0.0f, 1.0f);
    AddWaypointPath(context, file, path.c_str(), GamePlacement(),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {north * 100.0f, north, -4.0f, 4.0f}}, false);
    AddLevelSegments(context, file, {{segment, path}});
    // The mover reads the level's grid.
    AddLevelSpawnGrid(context, file, {path});
    return AddGiant(context, file, name, GamePlacement(), segment, RageGiantParts(assets));
}

// A giant spawner (Tags.Spawner) that spawns only when asked, of the prefab of that name (none when empty).
void AddRageSpawner(GameBuildContext& context, const std::string& file, const std::string& name,
                    const std::string& prefab, const std::string& startSegment)
{
    GameSpawnerParts spawner;
    spawner.name = name;
    spawner.prefab = prefab;
    spawner.startSegment = startSegment;
    AddGiantSpawner(context, file, spawner);
}

void AddRageScoring(GameBuildContext& context, const std::string& file)
{
    GameObject* holder = AddPlacedObject(context.build, file, "Rage Scoring", GamePlacement());
    if (holder != nullptr)
        holder->SetTag(context.Tag("Tags.Scoring"));
    MonoBehaviour* scoring = AddGameBehaviour(context, file, holder, "ScoringInfo");
    context.fields.Add(scoring, ObjectScoreRows({std::begin(kRageScores), std::end(kRageScores)}));
}

MonoBehaviour* AddRageProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}

// The meter's level: the giant, its points table, its spawner, and the world
// labels when asked (with the interface they draw in).
GameObject* BuildMeterLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                            const char* root, bool labels, const char* probe)
{
    GameObject* camera = AddRageSceneRoot(context, file, root, kRageEye);
    if (labels)
    {
        AddInterfaceRoot(context, file);
        AddWorldLabelSpawner(context, file, "Rage ");
    }
    AddRageScoring(context, file);
    AddRageSpawner(context, file, "Rage Giant Spawner", "", "");
    AddRageGiant(context, file, assets, "Rager");
    AddRageProbe(context, file, probe);
    return camera;
}

// "Flash Body": a cube of the giant's skin facing the camera, its own renderer flashed.
GameObject* BuildFlashScene(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                            const char* root, const char* probe)
{
    GameObject* camera = AddRageSceneRoot(context, file, root, GameAt(Vector3f(0.0f, 1.5f, -5.0f), Vector3f(15.0f, 0.0f, 0.0f)));
    GameObject* body = AddGameMeshObject(context.build, file, "Flash Body", assets.cube, assets.giantSkin,
                                         GameAt(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 30.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f)));
    MonoBehaviour* flash = AddGameBehaviour(context, file, body, "MaterialFlash");
    if (body == nullptr || flash == nullptr)
        return camera;
    if (Component* renderer = FindComponentOfClass(*body, Renderer::kClassID))
        context.fields.Add(flash, FieldObjectReference("flashRenderer", *renderer));
    context.fields.Add(flash, FieldReferenceList("flashMaterials", {{kGiantFlashMaterial, "Material"}}));
    context.fields.Add(flash, FieldReferenceList("glowMaterials", {{kGiantGlowMaterial, "Material"}}));
    AddRageProbe(context, file, probe);
    return camera;
}
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildRageMeter(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildMeterLevel(context, file, assets, "Rage Meter Root", true, "RageMeterProbe");
}

GameObject* BuildRageWithoutLabels(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildMeterLevel(context, file, assets, "Rage Without Labels Root", false, "RageWithoutLabelsProbe");
}

// The spawner's prefab is a rage giant (its own aura a child); "Waiting
// Aura" stands in the scene with a shell and two cubes of its own.
GameObject* BuildRageAura(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddRageSceneRoot(context, file, "Rage Aura Root", kRageEye);
    AddWorldLabelSpawner(context, file, "Aura ");
    if (GameObject* giant = AddRageGiant(context, file, assets, "Aura Giant"))
        MakeGamePrefab(build, file, "Aura Giant Prefab", *giant);
    AddRageSpawner(context, file, "Aura Giant Spawner", "Aura Giant", "Aura Giant Segment");

    Material* trim = FindGameAsset<Material>(kGiantTrimMaterial);
    // Left of the giant's stand, in the camera's view (its watch sees only what is drawn).
    GameObject* first = AddGameMeshObject(build, file, "Waiting Look A", assets.cube, trim, GameAt(Vector3f(-7.0f, 1.0f, 20.0f)));
    GameObject* second = AddGameMeshObject(build, file, "Waiting Look B", assets.cube, trim, GameAt(Vector3f(-5.5f, 1.0f, 20.0f)));
    GameObject* shell = AddGameMeshObject(build, file, "Waiting Aura", FindGameAsset<Mesh>("Sphere.fbx"),
                                          FindGameAsset<Material>(kRageAuraMaterial), GameAt(Vector3f(-6.25f, 1.0f, 20.0f)));
    Animation* animation = AddGameComponent<Animation>(build, file, shell);
    AnimationClip* pulse = FindGameAsset<AnimationClip>(context.Constant("Clips.RageAura").c_str());
    MonoBehaviour* aura = AddGameBehaviour(context, file, shell, "RageAura");
    if (first == nullptr || second == nullptr || shell == nullptr || animation == nullptr || pulse == nullptr ||
        aura == nullptr)
    {
        context.Fail("the rage aura scene's waiting aura could not be made");
        return camera;
    }
    animation->GetAnimations().push_back(PPtr<AnimationClip>(pulse));
    animation->SetClip(PPtr<AnimationClip>(pulse));
    animation->SetPlayAutomatically(false);
    context.fields.Add(aura, FieldObjectReference("auraAnimation", *animation));
    context.fields.Add(aura, FieldObjectReference("firstRenderer", *FindComponentOfClass(*first, Renderer::kClassID)));
    context.fields.Add(aura, FieldObjectReference("secondRenderer", *FindComponentOfClass(*second, Renderer::kClassID)));
    context.fields.Add(aura, FieldObjectReference("auraRenderer", *FindComponentOfClass(*shell, Renderer::kClassID)));
    context.fields.Add(aura, FieldFloat("fadeInTime", kRageAuraFadeIn));
    context.fields.Add(aura, FieldFloat("fadeOutTime", kRageAuraFadeOut));
    AddRageProbe(context, file, "RageAuraProbe");
    return camera;
}

GameObject* BuildMaterialFlash(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildFlashScene(context, file, assets, "Material Flash Root", "MaterialFlashProbe");
}

GameObject* BuildMaterialGlow(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildFlashScene(context, file, assets, "Material Glow Root", "MaterialGlowProbe");
}

// The playable level brings its own camera; level 0's is only there until it is added.
GameObject* BuildRageLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, "Rage Level Root", root, FirstLevelPathID(file));
    AddInterfaceRoot(context, file);
    AddRageProbe(context, file, "RageLevelProbe");
    return nullptr;
}
