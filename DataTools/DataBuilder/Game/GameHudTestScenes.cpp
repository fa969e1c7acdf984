/*
 * Builds small scenes in which probe scripts can watch the HUD and the fades. The exported
 * builders are thin: the HUD pair and the fade pair each share one helper and differ in the
 * probe's class name and, for the HUD, in whether a spawner is made. Scenes with a camera start
 * from the same root, camera and sun, then add their subject and finally a probe. Objects refer to
 * each other partly by name, so the strings repeated between calls have to match. Parts whose
 * absence would make a scene pointless are reported through context.Fail.
 */
#include "DataTools/DataBuilder/Game/GameHudTestScenes.h"

#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameHud.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

// Sections: common parts; the HUD scenes; the fade scenes; the camera fade's benchmark.
namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// A peasant (UnitType 0) gives 10 rage, a soldier (2) 25.
const GameUnitScore kHudScores[] = {{0, 5, 10, 10.0f}, {2, 0, 0, 25.0f}};

// Starts a scene: the root takes the file's first level path ID, then come the main camera and the
// sun. The camera is handed back twice, as the component through the reference parameter for masks
// and viewports, and as its object through the result. Both are null when the camera could not be
// made, so callers check before using either.
GameObject* AddHudSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName,
                            const GamePlacement& eye, Camera*& camera)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, rootName, root, FirstLevelPathID(file));
    camera = AddGameCamera(build, file, "Main Camera", eye, context.Tag("Tags.Camera"), ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    AddGameSun(build, file, GameAt(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(50.0f, -30.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.8f);
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// Walks the components in order and answers the first MonoBehaviour whose script class has this
// name. A null object gives null, so the result of an Add call can be passed straight in; null
// also means that no such script is attached.
MonoBehaviour* HudSceneScriptOf(GameObject* gameObject, const char* className)
{
    if (gameObject == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(&gameObject->GetComponentAtIndex(i)))
            if (behaviour->GetScriptClassName() == className)
                return behaviour;
    return nullptr;
}

// The class name serves twice, as the name of the new object and as the script attached to it.
MonoBehaviour* AddHudProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}

// The probe giant on a straight path of 100 along +z, the prefab of "Hud
// Giant Spawner" (which spawns when the probe asks), its points table, its
// score keeper, the world labels its relay finds, and the HUD.
GameObject* BuildHudScene(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                          bool withSpawner, const char* probe)
{
    Camera* camera = nullptr;
    GameObject* eye = AddHudSceneRoot(context, file, "Hud Root", GameAt(Vector3f(0.0f, 7.0f, -8.0f), Vector3f(20.0f, 0.0f, 0.0f)),
                                      camera);
    AddInterfaceRoot(context, file);
    AddWorldLabelSpawner(context, file, "Hud ");
    // One object carries both ScoringInfo and ScoreKeeper. The keeper's pointer is kept because
    // the HUD needs it further down.
    GameObject* scoring = AddPlacedObject(context.build, file, "Hud Scoring", GamePlacement());
    if (scoring != nullptr)
        scoring->SetTag(context.Tag("Tags.Scoring"));
    context.fields.Add(AddGameBehaviour(context, file, scoring, "ScoringInfo"),
                       ObjectScoreRows({std::begin(kHudScores), std::end(kHudScores)}));
    MonoBehaviour* keeper = AddGameBehaviour(context, file, scoring, "ScoreKeeper");

    const Vector3f north(0.0f, 0.0f, 1.0f);
    // Two points, (0, 0, 0) and (0, 0, 100), both facing +z, so the path has no bend. The segment
    // and the spawn grid below name this path, and the giant names the segment, so a rename has to
    // reach all of them.
    AddWaypointPath(context, file, "Hud Line", GamePlacement(),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {north * 100.0f, north, -4.0f, 4.0f}}, false);
    AddLevelSegments(context, file, {{"Hud Segment", "Hud Line"}});
    AddLevelSpawnGrid(context, file, {"Hud Line"});
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.weapon = assets.backdrop;
    parts.camera = false;
    parts.combat = true;
    GameHudParts hud;
    // The giant is built as an ordinary object first and then turned into a prefab. The spawner
    // below asks for it by the object's name, "Hud Giant", not by the name given to the prefab
    // here.
    if (GameObject* giant = AddGiant(context, file, "Hud Giant", GamePlacement(), "Hud Segment", parts))
        MakeGamePrefab(context.build, file, "Hud Giant Prefab", *giant);
    // Without the spawner, hud.spawner keeps its null default and the HUD is built with no giant
    // to follow. That is a wanted case, so only a spawner that was asked for and is missing counts
    // as a failure.
    if (withSpawner)
    {
        GameSpawnerParts spawner;
        spawner.name = "Hud Giant Spawner";
        spawner.prefab = "Hud Giant";
        spawner.startSegment = "Hud Segment";
        // AddGiantSpawner's object is searched for its PrefabSpawner script, since the HUD takes
        // the behaviour and not the object that holds it.
        hud.spawner = HudSceneScriptOf(AddGiantSpawner(context, file, spawner), "PrefabSpawner");
        if (hud.spawner == nullptr)
            context.Fail("the HUD scene's spawner could not be made");
    }
    hud.scoreKeeper = keeper;
    // May be null when the camera failed; the HUD then goes without its flame quad.
    hud.camera = eye;
    hud.plane = assets.plane;
    AddHud(context, file, hud);
    AddHudProbe(context, file, probe);
    return eye;
}

// Two cameras side by side looking at a cube of two materials (red and
// blue); the right one's mask also holds the camera fade's excluded layer.
GameObject* HudBuildFadeScene(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                           const char* probe)
{
    Camera* left = nullptr;
    GameObject* eye = AddHudSceneRoot(context, file, "Fade Root", GameAt(Vector3f(0.0f, 1.0f, -5.0f), Vector3f(10.0f, 0.0f, 0.0f)),
                                      left);
    // Same position, angle and background as the main camera, so the two halves of the screen
    // should differ only by what the culling masks let the fade do. It gets tag 0, which leaves
    // the camera tag to the left one.
    Camera* right = AddGameCamera(context.build, file, "Excluded Camera",
                                  GameAt(Vector3f(0.0f, 1.0f, -5.0f), Vector3f(10.0f, 0.0f, 0.0f)), 0,
                                  ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    if (left == nullptr || right == nullptr)
    {
        context.Fail("the fade scene's cameras could not be made");
        return eye;
    }
    // Viewports are fractions of the screen: the left camera covers x from 0 to 0.5 and the right
    // one from 0.5 to 1, both at full height.
    left->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    right->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    right->SetCullingMask(0xFFFFFFFFu);
    // Clears just the excluded layer's bit. If that layer were 5, 1u << 5 is 0x20 and the mask
    // becomes 0xFFFFFFDF. The layer has to lie within 0 to 31 for the shift to be defined.
    left->SetCullingMask(~(1u << context.Layer("Layers.FadeExcluded")));
    const ColorRGBAf colors[2] = {ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f), ColorRGBAf(0.1f, 0.2f, 0.9f, 1.0f)};
    const char* names[2] = {"Fade Red", "Fade Blue"};
    std::vector<PPtr<Material>> materials;
    for (int i = 0; i < 2; ++i)
    {
        Material* material = context.build.Create<Material>();
        // A skipped material leaves the list shorter than two, which the check after the cube
        // turns into a failure. The backdrop is needed because its shader is the one both
        // materials borrow.
        if (material == nullptr || assets.backdrop == nullptr)
            continue;
        material->SetName(names[i]);
        material->SetShaderReference(assets.backdrop->GetShaderReference().GetInstanceID());
        // The colour goes straight into the saved properties under "_Color", so the two materials
        // share a shader and differ in this value.
        material->GetSavedProperties().colors[FastPropertyName("_Color")] = colors[i];
        context.build.AddObject(file, *material);
        materials.push_back(PPtr<Material>(material));
    }
    // Made without a material, as its two are set on the renderer below. The turn of 30 degrees
    // about y shows the cameras more than one side.
    GameObject* cube = AddGameMeshObject(context.build, file, "Fade Cube", assets.cube, nullptr,
                                         GameAt(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 30.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f)));
    Renderer* renderer = cube != nullptr ? static_cast<Renderer*>(FindComponentOfClass(*cube, Renderer::kClassID)) : nullptr;
    // Requiring exactly two materials here is what keeps materials[i] in range in the loop below.
    // On failure the scene is left without its probe.
    if (renderer == nullptr || materials.size() != 2)
    {
        context.Fail("the fade scene's cube could not be made");
        return eye;
    }
    // The slots have to exist before SetMaterial can fill index 0 and 1.
    renderer->SetMaterialCount(2);
    for (int i = 0; i < 2; ++i)
        renderer->SetMaterial(materials[i], i);
    AddHudProbe(context, file, probe);
    return eye;
}
} // namespace

// ---- The HUD scenes ------------------------------------------------------------------------------------
GameObject* BuildHud(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildHudScene(context, file, assets, true, "HudProbe");
}

// The same scene with hud.spawner left null, watched by a probe of its own.
GameObject* BuildHudWithoutSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildHudScene(context, file, assets, false, "HudWithoutSpawnerProbe");
}

// Makes no camera, sun or HUD of its own, so there is no camera object to answer and the result is
// null even on success. The root still takes the file's first level path ID, as in the other
// scenes.
GameObject* BuildHudLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, "Hud Level Root", root, FirstLevelPathID(file));
    AddInterfaceRoot(context, file);
    AddHudProbe(context, file, "HudLevelProbe");
    return nullptr;
}

// ---- The fade scenes ------------------------------------------------------------------------------------
GameObject* BuildFades(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return HudBuildFadeScene(context, file, assets, "FadeProbe");
}

// The scene's data matches BuildFades object for object apart from the probe, so whatever differs
// at run time comes from the probe's script.
GameObject* BuildFadesBadShader(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return HudBuildFadeScene(context, file, assets, "FadeBadShaderProbe");
}

// ---- The camera fade's benchmark ------------------------------------------------------------------------
GameObject* BuildFadeBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    Camera* camera = nullptr;
    GameObject* eye = AddHudSceneRoot(context, file, "Fade Benchmark Root",
                                      GameAt(Vector3f(0.0f, 1.0f, -5.0f), Vector3f(10.0f, 0.0f, 0.0f)), camera);
    // A mask without the excluded layer, so the fade tints this camera.
    if (camera != nullptr)
        camera->SetCullingMask(~(1u << context.Layer("Layers.FadeExcluded")));
    // Unlike the fade scenes' cube, this one has a single material, the shared backdrop. A missing
    // backdrop is not checked here; only a missing cube is reported.
    if (AddGameMeshObject(context.build, file, "Fade Benchmark Cube", assets.cube, assets.backdrop,
                          GameAt(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 30.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f))) ==
        nullptr)
        context.Fail("the fade benchmark's cube could not be made");
    AddHudProbe(context, file, "FadeBenchmarkHost");
    return eye;
}
