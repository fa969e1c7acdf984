#include "DataTools/DataBuilder/Game/GameLevels.h"

#include <cstdint>
#include <vector>

#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameCameraLevel.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameGiantAttack.h"
#include "DataTools/DataBuilder/Game/GameGiantCombat.h"
#include "DataTools/DataBuilder/Game/GameHitReceivers.h"
#include "DataTools/DataBuilder/Game/GameHud.h"
#include "DataTools/DataBuilder/Game/GameHints.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameLevelSpawning.h"
#include "DataTools/DataBuilder/Game/GameFlowGraph.h"
#include "DataTools/DataBuilder/Game/GameLevelProps.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameLoadingScreens.h"
#include "DataTools/DataBuilder/Game/GameResultsScreen.h"
#include "DataTools/DataBuilder/Game/GamePeasants.h"
#include "DataTools/DataBuilder/Game/GamePresentationLevel.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTitleScreens.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "DataTools/DataBuilder/Game/GameWindmill.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "DataTools/DataBuilder/Game/GameBellTower.h"
#include "DataTools/DataBuilder/Game/GameLevelFlow.h"
#include "DataTools/DataBuilder/Game/GameMarket.h"
#include "DataTools/DataBuilder/Game/GameLevelDamage.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Shared assets ---------------------------------------------------------------------------------
namespace
{
// The giant's skin: a clay red with darker bands, so its parts stand apart.
ColorRGBAf Clay(float, float y)
{
    const float band = (int(y * 8.0f) % 2) != 0 ? 0.8f : 1.0f;
    return ColorRGBAf(0.75f * band, 0.35f * band, 0.25f * band, 1.0f);
}

// Size x size RGBA 32 from a colour function of (x, y) in [0, 1).
template <class ColorAt>
std::vector<std::uint8_t> Picture(int size, ColorAt colorAt)
{
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const ColorRGBAf c = colorAt(float(x) / size, float(y) / size);
            std::uint8_t* pixel = pixels.data() + (std::size_t(y) * size + x) * 4;
            // Bright crests add past 1: channels are held to the byte's range.
            pixel[0] = ColorRGBA8::FloatToByte(c.r);
            pixel[1] = ColorRGBA8::FloatToByte(c.g);
            pixel[2] = ColorRGBA8::FloatToByte(c.b);
            pixel[3] = 255;
        }
    return pixels;
}

// Meadow: two greens in irregular patches.
ColorRGBAf Meadow(float x, float y)
{
    const int cell = (int(x * 8.0f) * 7 + int(y * 8.0f) * 13) % 5;
    const float shade = 0.8f + 0.05f * float(cell);
    return ColorRGBAf(0.30f * shade, 0.55f * shade, 0.20f * shade, 1.0f);
}

// Water: bright crests on stripes that tile, so a scroll shows as moving bands.
ColorRGBAf Ripples(float x, float y)
{
    const float band = (int(x * 4.0f + y * 2.0f) % 2) != 0 ? 1.0f : 0.45f;
    const float crest = (int(y * 16.0f) % 4) == 0 ? 0.35f : 0.0f;
    return ColorRGBAf(0.15f + crest, 0.35f * band + crest, 0.75f * band + crest, 1.0f);
}

// The title's backdrop: a warm banner with a dark border.
ColorRGBAf Banner(float x, float y)
{
    const bool border = x < 0.06f || x > 0.94f || y < 0.06f || y > 0.94f;
    if (border)
        return ColorRGBAf(0.25f, 0.12f, 0.05f, 1.0f);
    const float stripe = (int(y * 6.0f) % 2) != 0 ? 0.9f : 0.7f;
    return ColorRGBAf(0.85f * stripe, 0.55f * stripe, 0.2f, 1.0f);
}

Mesh* AddShapeMesh(DemoDataBuild& build, const std::string& file, const char* name, BuiltinMeshShape shape)
{
    Mesh* mesh = build.Create<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    BuildBuiltinMesh(*mesh, shape);
    build.AddObject(file, *mesh);
    return mesh;
}

Material* AddTexturedMaterial(DemoDataBuild& build, const std::string& file, const char* name, Shader* shader,
                              Texture2D* texture, const ColorRGBAf& color)
{
    Material* material = build.Create<Material>();
    if (material == nullptr || shader == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetShaderReference(shader->GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    saved.colors[FastPropertyName("_Color")] = color;
    OvanaTexEnv mainTexture;
    if (texture != nullptr)
        mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    build.AddObject(file, *material);
    return material;
}
} // namespace

GameSharedAssets AddGameSharedAssets(GameBuildContext& context, const std::string& file, Shader* diffuse)
{
    DemoDataBuild& build = context.build;
    GameSharedAssets assets;
    assets.plane = AddShapeMesh(build, file, "GamePlane", kBuiltinPlane);
    assets.cube = AddShapeMesh(build, file, "GameCube", kBuiltinCube);
    Texture2D* meadow = AddDemoTexture(build, file, "GameMeadow", 64, 64, kTexFormatRGBA32, Picture(64, Meadow));
    Texture2D* ripples = AddDemoTexture(build, file, "GameRipples", 64, 64, kTexFormatRGBA32, Picture(64, Ripples));
    Texture2D* banner = AddDemoTexture(build, file, "GameBanner", 64, 64, kTexFormatRGBA32, Picture(64, Banner));
    Texture2D* clay = AddDemoTexture(build, file, "GameClay", 64, 64, kTexFormatRGBA32, Picture(64, Clay));
    Shader* scrolling = AddShaderFromSource(build, file, "Game-Scrolling.prismoda", 0);
    assets.ground = AddTexturedMaterial(build, file, "GameGround", diffuse, meadow, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    assets.backdrop = AddTexturedMaterial(build, file, "GameBackdrop", diffuse, banner, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    assets.water = AddTexturedMaterial(build, file, "GameWater", scrolling, ripples, ColorRGBAf(0.7f, 0.85f, 1.0f, 1.0f));
    assets.giantSkin = AddTexturedMaterial(build, file, "GameGiantSkin", diffuse, clay, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    if (assets.water != nullptr)
    {
        OvanaPropertySheet& saved = assets.water->GetSavedProperties();
        saved.colors[FastPropertyName("_ScrollSpeed")] = ColorRGBAf(0.6f, 0.25f, -0.4f, 0.5f);
        saved.floats[FastPropertyName("_ScrollScale")] = 1.5f;
    }
    if (diffuse == nullptr)
        context.Fail("the built-in shader Diffuse is missing");
    if (assets.plane == nullptr || assets.cube == nullptr || assets.ground == nullptr || assets.water == nullptr ||
        assets.backdrop == nullptr || assets.giantSkin == nullptr)
        context.Fail("the game's shared meshes, shaders and materials could not all be made");
    return assets;
}

// ---- The title level ----------------------------------------------------------------------------------
int FirstLevelPathID(const std::string& file)
{
    return file == "mainData" ? kGlobalManagerCount + 1 : 1;
}

namespace
{
void AddRenderSettings(DemoDataBuild& build, const std::string& file, const ColorRGBAf& ambient)
{
    if (RenderSettings* settings = build.Create<RenderSettings>())
    {
        settings->SetAmbientLight(ambient);
        build.AddObject(file, *settings);
    }
}

} // namespace

GameObject* AddInterfaceRoot(GameBuildContext& context, const std::string& file)
{
    const std::string name = context.Constant("Objects.Interface");
    GameObject* root = AddPlacedObject(context.build, file, name.c_str(), GamePlacement());
    AddGameBehaviour(context, file, root, "Localization");
    AddGameInterface(context, file, root);
    return root;
}

GameObject* AddTitleLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                          bool withLaterScreens, const std::vector<GameObjectReference>& extraScreens)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, "Title Scene Root", root, FirstLevelPathID(file));
    AddRenderSettings(build, file, ColorRGBAf(0.35f, 0.3f, 0.3f, 1.0f));
    AddGameSun(build, file, GameAt(Vector3f(0.0f, 4.0f, 0.0f), Vector3f(30.0f, -20.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.92f, 0.8f, 1.0f), 0.7f);
    // The title camera and its banner under "Menu", which the title screen
    // activates; the title screen plays the title's music.
    AddTitleArt(context, file);
    GameObject* eye = AddMenuRoot(context, file, assets);
    GameObject* interfaceRoot = AddInterfaceRoot(context, file);
    // The loading screen adds the playable level to this scene; the in-game,
    // pause and results screens are shown over it. The scene's extra
    // screens come first in the controller's list, so that one of them
    // takes its id from the game's screen of that id.
    std::vector<GameObjectReference> laterScreens = extraScreens;
    if (withLaterScreens)
    {
        const std::string rootName = context.Constant("Objects.Interface");
        AddLoadingArt(context, file);
        AddLoadingScreen(context, file, interfaceRoot);
        AddPlayScreens(context, file, interfaceRoot);
        AddResultsArt(context, file);
        AddResultsScreen(context, file, interfaceRoot);
        laterScreens.insert(laterScreens.end(), {{rootName, "LoadingScreen"}, {rootName, "GameplayScreen"},
                                                 {rootName, "PauseScreen"}, {rootName, "ResultsScreen"}});
    }
    AddTitleScreen(context, file, interfaceRoot, laterScreens);
    // The title's ear: the listener on its camera.
    AddGameListener(build, file, eye);
    return eye;
}

// ---- The playable level ----------------------------------------------------------------------------------
namespace
{
void AddGroundCollider(DemoDataBuild& build, const std::string& file, GameObject& ground)
{
    MeshFilter* filter = FindComponent<MeshFilter>(ground);
    MeshCollider* collider = AddGameComponent<MeshCollider>(build, file, &ground);
    if (filter != nullptr && collider != nullptr)
        collider->SetSharedMesh(filter->GetSharedMeshPPtr());
}

// "Path 2" and "Path 3" on from where "Path 1" ends, (12, 0, 26) heading
// north-east: a bend back north, a swing to the left and north again; the
// three segments on them, and the giant at the first path's start.
// Answers the level's camera.
GameObject* AddGiantChain(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    const std::vector<GameWaypoint> second = {
        {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(10.0f, 0.0f, 14.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(10.0f, 0.0f, 30.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
    };
    const std::vector<GameWaypoint> third = {
        {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(-8.0f, 0.0f, 16.0f), Vector3f(-1.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(-12.0f, 0.0f, 30.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
    };
    AddWaypointPath(context, file, "Path 2", GameAt(Vector3f(12.0f, 0.0f, 26.0f)), second, false);
    AddWaypointPath(context, file, "Path 3", GameAt(Vector3f(22.0f, 0.0f, 56.0f)), third, false);
    AddLevelSegments(context, file, {{"Segment 1", "Path 1"}, {"Segment 2", "Path 2"}, {"Segment 3", "Path 3"}});
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.combat = true;
    parts.weapon = assets.backdrop;
    parts.rage = true;
    // The giant is the prefab of "Giant Spawner", which spawns it at the
    // first path's start 0.1 s into the level.
    // The camera and the ear are the level's own, not the prefab's: the
    // camera's path-follow shot follows the giant its spawner makes.
    parts.camera = false;
    parts.listener = false;
    if (GameObject* giant = AddGiant(context, file, "Giant", GamePlacement(), "Segment 1", parts))
    {
        // The swing marker's ends: beyond the chain's end and behind its
        // start, so the whole chain runs forward.
        GameObject* ahead = AddPlacedObject(context.build, file, "Swing End Ahead", GameAt(Vector3f(10.0f, 0.0f, 100.0f)));
        GameObject* behind = AddPlacedObject(context.build, file, "Swing End Behind", GameAt(Vector3f(0.0f, 0.0f, -20.0f)));
        if (ahead != nullptr && behind != nullptr)
            AddGiantAttack(context, file, *giant, *ahead, *behind);
        MakeGamePrefab(context.build, file, "Giant Prefab", *giant);
    }
    GameSpawnerParts spawner;
    spawner.name = context.Constant("Objects.GiantSpawner");
    spawner.prefab = "Giant";
    // Where the mover's first frame puts the giant (a fifth of the way along
    // "Path 1", which starts at (0, 0, -8)), so the frame it appears in
    // already shows it ahead of the camera's look-back.
    spawner.spawnPoint = GameAt(Vector3f(0.0f, 0.0f, 0.0f));
    spawner.startSegment = "Segment 1";
    spawner.startClip = "GiantSpawnerStart";
    // The level's flow spawns the giant: the clip starts the flow instead.
    spawner.startMessage = "Messages.TriggerManualNode";
    // The finished segments go once the giant is 100 units past them; the
    // flow's level start subscribes its listener, after the spawn.
    if (GameObject* spawnerObject = AddGiantSpawner(context, file, spawner))
        AddSegmentListener(context, file, *spawnerObject, false);
    return AddGameLevelCamera(context, file, "Main Camera", GameAt(Vector3f(0.0f, 15.0f, -28.0f), Vector3f(35.0f, 0.0f, 0.0f)),
                              spawner.name);
}
} // namespace

void AddPlayableLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, "Level Scene Root", root, FirstLevelPathID(file));
    AddRenderSettings(build, file, ColorRGBAf(0.3f, 0.32f, 0.35f, 1.0f));
    AddGameSun(build, file, GameAt(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(50.0f, -30.0f, 0.0f)),
               ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.8f);
    // The meadow under the whole chain, with the ground's collider for the aim's ray.
    GameObject* ground = AddGameMeshObject(build, file, "Ground", assets.plane, assets.ground,
                                           GameAt(Vector3f(5.0f, 0.0f, 40.0f), Vector3f(), Vector3f(8.0f, 1.0f, 14.0f)));
    if (ground != nullptr)
    {
        ground->SetLayer(context.Layer("Layers.Ground"));
        AddGroundCollider(build, file, *ground);
    }
    // A strip of water across the meadow, a little above it.
    GameObject* water = AddGameMeshObject(build, file, "Water", assets.plane, assets.water,
                                          GameAt(Vector3f(0.0f, 0.3f, 4.0f), Vector3f(), Vector3f(4.0f, 1.0f, 0.8f)));
    AddGameBehaviour(context, file, water, "MaterialScroller");
    // The route across the meadow: a straight run up the middle, then a bend to the right.
    const std::vector<GameWaypoint> route = {
        {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(0.0f, 0.0f, 12.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(0.0f, 0.0f, 24.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
        {Vector3f(12.0f, 0.0f, 34.0f), Vector3f(1.0f, 0.0f, 1.0f), -4.0f, 4.0f},
    };
    AddWaypointPath(context, file, "Path 1", GameAt(Vector3f(0.0f, 0.0f, -8.0f)), route, false);
    GameObject* levelCamera = AddGiantChain(context, file, assets);
    MonoBehaviour* grid = AddLevelSpawnGrid(context, file, {"Path 1", "Path 2", "Path 3"});
    AddLevelScoring(context, file);
    // The level's sound (the listener rides on the giant's camera): its music, and the windmill that creaks once a turn.
    // The cue waits a second: the loading screen stops the title's music
    // once this level is in, after the level's first Start messages.
    if (MonoBehaviour* cue = AddGameMusicCue(context, file, "Level Music", kLevelMusicAsset))
        context.fields.Add(cue, FieldFloat("delay", 1.0f));
    AddWindmill(context, file, assets);
    // The bell tower, whose swing shakes the camera and puffs dust.
    AddBellTower(context, file, assets);
    AddLevelPresentation(context, file, assets);
    // A club lying beside the first path for the giant to pick up.
    GameGiantCombatParts club;
    club.cube = assets.cube;
    club.weapon = assets.backdrop;
    AddWeaponPickup(context, file, "Weapon Pickup",
                    GameAt(Vector3f(3.0f, 0.2f, 12.0f), Vector3f(), Vector3f(0.35f, 0.35f, 3.0f)), club, 1);
    // The villages on the grid, the peasant prefabs, a cart and the giant's steering view.
    AddLevelPeasants(context, file, grid, "Giant");
    // The houses, carts and fences the giant strikes, the rolling cart and the flags.
    AddLevelProps(context, file, assets);
    // The peasants sent in ahead of the giant, their culling behind it, the
    // houses' streamed spawners and the dogs that run after the giant.
    AddLevelSpawning(context, file, assets, grid);
    // The floating texts of scores and pick-ups.
    AddWorldLabelSpawner(context, file);
    // The props' hit receivers: houses into rubble, fences shaken, carts' models swapped.
    AddLevelPropHitReceivers(context, file, assets);
    // The HUD: the progress bar, the rage meter and the score, with the flame beside the meter.
    AddLevelHud(context, file, assets.plane, levelCamera);
    // The level's own interface manager with the game's layout, which the
    // HUD and the hints ask for (the texts stay those level 0 loaded), and
    // the hints of its first seconds.
    AddGameLayout(context, file,
                  AddPlacedObject(build, file, context.Constant("Objects.Interface").c_str(), GamePlacement()));
    AddLevelHints(context, file);
    // The level's timeline, path-end delay, layout rectangles and emblem;
    // its market of randomised props and its creaking barn.
    AddLevelFlow(context, file);
    AddMarket(context, file);
    // The flow graph: the level's start, intro, barrage, path end and outro.
    AddLevelFlowGraph(context, file, assets);
    // The score labels and the weapon-bonus label, the trigger before House 1
    // and the fences' shader override.
    AddLevelDamage(context, file);
}
