// Sections: common parts; the scenes; the table.
#include "DataTools/DataBuilder/Game/GameTestScenes.h"

#include "DataTools/DataBuilder/DemoShaders.h"
#include "DataTools/DataBuilder/Game/GameCameraTestScenes.h"
#include "DataTools/DataBuilder/Game/GameDamageTestScenes.h"
#include "DataTools/DataBuilder/Game/GameGiantTestScenes.h"
#include "DataTools/DataBuilder/Game/GameHitTestScenes.h"
#include "DataTools/DataBuilder/Game/GameHintTestScenes.h"
#include "DataTools/DataBuilder/Game/GamePresentationTestScenes.h"
#include "DataTools/DataBuilder/Game/GameAudioTestScenes.h"
#include "DataTools/DataBuilder/Game/GameInterfaceTestScenes.h"
#include "DataTools/DataBuilder/Game/GameLabelTestScenes.h"
#include "DataTools/DataBuilder/Game/GameLoadingTestScenes.h"
#include "DataTools/DataBuilder/Game/GameResultsTestScenes.h"
#include "DataTools/DataBuilder/Game/GameStrikeTestScenes.h"
#include "DataTools/DataBuilder/Game/GameUnitTestScenes.h"
#include "DataTools/DataBuilder/Game/GamePeasantTestScenes.h"
#include "DataTools/DataBuilder/Game/GameMarkerTestScenes.h"
#include "DataTools/DataBuilder/Game/GameScreenTestScenes.h"
#include "DataTools/DataBuilder/Game/GameRageTestScenes.h"
#include "DataTools/DataBuilder/Game/GameHudTestScenes.h"
#include "DataTools/DataBuilder/Game/GameSpawningTestScenes.h"
#include "DataTools/DataBuilder/Game/GamePropTestScenes.h"
#include "DataTools/DataBuilder/Game/GameOverlayTestScenes.h"
#include "DataTools/DataBuilder/Game/GameSequenceNodeTestScenes.h"
#include "DataTools/DataBuilder/Game/GameSequenceTestScenes.h"
#include "DataTools/DataBuilder/Game/GameArtilleryTestScenes.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameTextTables.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
const char kSharedAssetsFile[] = "sharedassets0.assets";

// The scene's root and a main camera looking down +z from the origin.
GameObject* AddTestCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    Camera* camera = AddTestSceneCamera(context, file, rootName, GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                        ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// A probe whose fields the table sets: values, and references to a prefab
// under an inactive holder, a component, an asset, an array and a list.
void AddFieldRows(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    GameObject* holder = AddPlacedObject(build, file, "Prefab Holder", GamePlacement());
    GameObject* prefab = AddPlacedObject(build, file, "Prefab Template", GamePlacement());
    if (holder == nullptr || prefab == nullptr)
        return;
    holder->SetSelfActiveInternal(false);
    MakeGameChild(*holder, *prefab);
    AddPlacedObject(build, file, "Anchor A", GamePlacement());
    AddPlacedObject(build, file, "Anchor B", GamePlacement());
    MonoBehaviour* probe =
        AddGameBehaviour(context, file, AddPlacedObject(build, file, "Field Rows", GamePlacement()), "FieldTableProbe");
    GameFieldRow steps = FieldInt("steps", 0);
    steps.kind = GameFieldKind::IntArray;
    steps.numbers = {3, 1, 4};
    GameFieldRow words = FieldString("words", "red green blue");
    words.kind = GameFieldKind::StringList;
    for (GameFieldRow row : {FieldInt("count", 5), FieldFloat("speed", 2.5f), FieldBool("loud", true),
                             FieldString("title", "Field rows"), FieldVector("offset", {1.0f, 2.0f, 3.0f}), steps,
                             words, FieldReference("prefab", "Prefab Template", "GameObject"),
                             FieldReference("view", "Main Camera", "Camera"),
                             FieldReference("asset", "GameGround", "Material"),
                             FieldReferenceList("anchors", {{"Anchor A", "Transform"}, {"Anchor B", "Transform"}}),
                             FieldReferenceList("holders", {{"Prefab Holder", "GameObject"}, {"Cases", "GameObject"}})})
        context.fields.Add(probe, row);
}

// ---- The scenes --------------------------------------------------------------------------------------
// The case runners of the foundation helpers, a probe that adds behaviours no
// scene uses, and one whose scene reference is left empty.
GameObject* BuildGameCases(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Game Cases Root");
    GameObject* cases = AddPlacedObject(context.build, file, "Cases", GamePlacement());
    AddGameBehaviour(context, file, cases, "FoundationCases");
    AddGameBehaviour(context, file, cases, "AddComponentProbe");
    AddGameBehaviour(context, file, cases, "EmptyReferenceProbe");
    AddGameBehaviour(context, file, cases, "KeyProbe");
    AddFieldRows(context, file);
    return camera;
}

// A probe of the coroutine runner across a level load.
GameObject* BuildCoroutineRunner(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Coroutine Runner Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()),
                     "CoroutineRunnerProbe");
    return camera;
}

// The scrolling material animator on a quad whose shader draws the matrices
// it writes, beside one without a renderer and one whose renderer has no
// material; a probe reads the quad's material.
GameObject* BuildMaterialScroller(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddTestCamera(context, file, "Material Scroller Root");
    Shader* probeShader = AddShaderFromSource(build, kSharedAssetsFile, "GameTest-ScrollProbe.prismoda", 0);
    Material* probeMaterial = build.Create<Material>();
    if (probeShader == nullptr || probeMaterial == nullptr)
    {
        context.Fail("the scroll probe's shader or material could not be made");
        return camera;
    }
    probeMaterial->SetName("GameTestScrollProbe");
    probeMaterial->SetShaderReference(probeShader->GetInstanceID());
    OvanaPropertySheet& saved = probeMaterial->GetSavedProperties();
    saved.colors[FastPropertyName("_ScrollSpeed")] = ColorRGBAf(1.0f, 0.0f, 0.5f, 0.0f);
    saved.floats[FastPropertyName("_ScrollScale")] = 1.0f;
    build.AddObject(kSharedAssetsFile, *probeMaterial);

    // Upright, facing the camera, filling most of the view.
    GameObject* quad = AddGameMeshObject(build, file, "Scrolling Quad", assets.plane, probeMaterial,
                                         GameAt(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(-90.0f, 0.0f, 0.0f),
                                                  Vector3f(0.6f, 1.0f, 0.6f)));
    AddGameBehaviour(context, file, quad, "MaterialScroller");
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "Bare Scroller", GamePlacement()), "MaterialScroller");
    GameObject* unmaterialed = AddPlacedObject(build, file, "Unmaterialed Scroller", GamePlacement());
    AddGameComponent<MeshFilter>(build, file, unmaterialed);
    AddGameComponent<MeshRenderer>(build, file, unmaterialed);
    AddGameBehaviour(context, file, unmaterialed, "MaterialScroller");
    MonoBehaviour* probe =
        AddGameBehaviour(context, file, AddPlacedObject(build, file, "Probe", GamePlacement()), "ScrollProbe");
    context.fields.Add(probe, FieldReference("target", "Scrolling Quad", "MeshRenderer"));
    return camera;
}

// The scene's interface root loading the text table of the device's
// language, beside a probe that looks texts up and loads a table that is no
// valid document, one with a text that is a number and an asset that is no
// text over it, and reads a key-value document.
GameObject* BuildLocalization(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddTestCamera(context, file, "Localization Root");
    AddInterfaceRoot(context, file);
    AddGameTextResource(context, file, "Tests/RootArrayTable", "RootArrayTable", "[\"texts\", {}]");
    AddGameTextResource(context, file, "Tests/NumberTextTable", "NumberTextTable",
                        "{\"language\": \"en\", \"version\": 1, \"texts\": {\"title.start\": 5}}");
    if (context.resources != nullptr && assets.ground != nullptr)
        context.resources->AddResource("Tests/NotText", PPtr<Object>(assets.ground));
    AddGameTextResource(context, file, context.Constant("Resources.KeyValueDataPrefix") + "probe-values",
                        "probe-values", "{\"count\": 3, \"title\": \"Meadow\", \"nothing\": null}");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()),
                     "LocalizationProbe");
    return camera;
}

// No interface root: a probe hides the language from the preferences the
// game reads, then adds a Localization.
GameObject* BuildLocalizationWithoutLanguage(GameBuildContext& context, const std::string& file,
                                             const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Localization Without Language Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()),
                     "NoLanguageProbe");
    return camera;
}

// A probe that reads the playable level's waypoint path after loading it.
GameObject* BuildWaypointPaths(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Waypoint Paths Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()),
                     "WaypointPathProbe");
    return camera;
}

// ---- The timers, the time-scale requests and the game utilities ----------------------------------
// A probe of timers on both clocks and their waits, across a level load.
GameObject* BuildTimers(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Timers Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "TimerProbe");
    return camera;
}

// A probe that files, clears and abandons time-scale requests, across a level load.
GameObject* BuildTimeScale(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Time Scale Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()),
                     "TimeScaleProbe");
    return camera;
}

// The case runners of the game utilities and the gizmo shapes, and a probe
// of the position tracker.
GameObject* BuildFoundationUtilities(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Foundation Utilities Root");
    GameObject* cases = AddPlacedObject(context.build, file, "Cases", GamePlacement());
    AddGameBehaviour(context, file, cases, "UtilityCases");
    AddGameBehaviour(context, file, cases, "GizmoCases");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Tracker Probe", GamePlacement()),
                     "TrackerProbe");
    return camera;
}

// The event hub across a level load: three level-0 listeners (one kept by
// DontDestroyOnLoad, one that unsubscribes when destroyed, one that never
// does) and, added to the playable level of this build only, a level-1
// behaviour that raises the event.
const char kPlayableLevelFile[] = "level0";

GameObject* BuildEventHub(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddTestCamera(context, file, "Event Hub Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Hub Survivor", GamePlacement()),
                     "HubSurvivorProbe");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Hub Leaver", GamePlacement()),
                     "HubLeaverProbe");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Hub Forgetful", GamePlacement()),
                     "HubForgetfulProbe");
    // The playable level is built after level 0.
    context.afterFields.push_back([](GameBuildContext& after) {
        AddGameBehaviour(after, kPlayableLevelFile,
                         AddPlacedObject(after.build, kPlayableLevelFile, "Event Raiser", GamePlacement()),
                         "HubRaiserProbe");
    });
    return camera;
}

// ---- The table ----------------------------------------------------------------------------------------
const GameTestScene kGameTestScenes[] = {
    {"game-cases", &BuildGameCases},
    {"coroutine-runner", &BuildCoroutineRunner},
    {"material-scroller", &BuildMaterialScroller},
    {"grid-and-scoring", &BuildGridAndScoring},
    {"grid-short-of-cells", &BuildGridShortOfCells},
    {"grid-stray-link", &BuildGridWithStrayLink},
    {"level-grid", &BuildLevelGrid},
    {"localization", &BuildLocalization},
    {"localization-without-language", &BuildLocalizationWithoutLanguage},
    {"waypoint-paths", &BuildWaypointPaths},
    // The giant's speed, mover, steering and aiming.
    {"speed-blending", &BuildSpeedBlending},
    {"giant-mover", &BuildGiantMover},
    {"giant-steering", &BuildGiantSteering},
    {"sample-path", &BuildSamplePath},
    {"aiming", &BuildAiming},
    {"giant-level", &BuildGiantLevel},
    {"giant-without-grid", &BuildGiantWithoutGrid},
    {"giant-without-camera", &BuildGiantWithoutCamera},
    {"segment-short-path", &BuildSegmentOnShortPath},
    {"segment-chain-loop", &BuildSegmentChainLoop},
    {"timers", &BuildTimers},
    {"time-scale", &BuildTimeScale},
    {"foundation-utilities", &BuildFoundationUtilities},
    // The sound players, the music manager and the animation library.
    {"audio-players", &BuildAudioPlayers},
    {"random-sound-players", &BuildRandomSoundPlayers},
    {"sound-relays", &BuildSoundRelays},
    {"audio-fade", &BuildAudioFade},
    {"audio-failures", &BuildAudioFailures},
    {"music-manager", &BuildMusicManager},
    {"animation-library", &BuildAnimationLibrary},
    {"animation-sets", &BuildAnimationSets},
    {"event-hub", &BuildEventHub},
    // The camera rig and its shots.
    {"camera-rig", &BuildCameraRig},
    {"camera-path-follow", &BuildCameraPathFollow},
    {"camera-without-spawner", &BuildCameraWithoutSpawner},
    {"camera-level", &BuildCameraLevel},
    // The interface's elements and manager.
    {"interface-elements", &BuildInterfaceElements},
    {"interface-duplicate-id", &BuildInterfaceDuplicateId},
    {"interface-rotation", &BuildInterfaceRotation},
    {"interface-edit-mode", &BuildInterfaceEditMode},
    {"mute-button", &BuildMuteButton},
    // The interface's helpers: textures, scaled labels, the fader, moves and world labels.
    {"texture-helpers", &BuildTextureHelpers},
    {"scaled-gui", &BuildScaledGui},
    {"screen-fader", &BuildScreenFader},
    {"screen-fader-overlay", &BuildScreenFaderOverlay},
    {"rect-animation", &BuildRectAnimation},
    {"world-labels", &BuildWorldLabels},
    // The spawners and triggers, the small scene behaviours, the debug keys and the frame-rate counter.
    {"prefab-spawner", &BuildPrefabSpawner},
    {"level-spawner", &BuildLevelSpawner},
    {"scene-behaviours", &BuildSceneBehaviours},
    {"debug-time-keys", &BuildDebugTimeKeys},
    {"fps-counter", &BuildFpsCounter},
    {"benchmark-loop", &BuildBenchmarkLoop},
    {"triggers-without-giant", &BuildTriggersWithoutGiant},
    // The peasants: link choices, the mover, the small play behaviours, the level's villagers.
    {"peasant-choice", &BuildPeasantChoice},
    {"peasant-mover", &BuildPeasantMover},
    {"peasant-waker", &BuildPeasantWaker},
    {"small-play-behaviours", &BuildSmallPlayBehaviours},
    {"peasant-level", &BuildPeasantLevel},
    {"peasant-benchmark", &BuildPeasantBenchmark},
    // The giant's strikes, grabs and weapon.
    {"giant-blends", &BuildGiantBlends},
    {"giant-wear", &BuildGiantWear},
    {"giant-arcs", &BuildGiantArcs},
    {"giant-sweep", &BuildGiantSweep},
    {"giant-grab", &BuildGiantGrab},
    {"giant-lost-carry", &BuildGiantLostCarry},
    {"giant-strike-frames", &BuildGiantStrikeFrames},
    {"giant-strike-east", &BuildGiantStrikeEast},
    // Two pick-ups in a row, both through the pick-up clip.
    {"giant-repick", &BuildGiantRepick},
    // The segment markers, the point spawner, the shake trigger and the minor GUI utilities.
    {"segment-markers", &BuildSegmentMarkers},
    {"cropped-texture", &BuildCroppedTexture},
    {"scene-triggers-without-targets", &BuildSceneTriggersWithoutTargets},
    {"bell-tower", &BuildBellTower},
    {"giant-attack", &BuildGiantAttack},
    // The screens: the controller, the drawing kit and the title screens.
    {"screen-controller", &BuildScreenController},
    {"screen-gui", &BuildScreenGui},
    {"title-screen", &BuildTitleScreen},
    {"column-title-screen", &BuildColumnTitleScreen},
    {"column-title-without-picture", &BuildColumnTitleWithoutPicture, true},
    // The giant's rage: the meter and its events, its aura, the material flash and glow.
    {"rage-meter", &BuildRageMeter},
    {"rage-without-labels", &BuildRageWithoutLabels},
    {"rage-aura", &BuildRageAura},
    {"material-flash", &BuildMaterialFlash},
    {"material-glow", &BuildMaterialGlow},
    {"rage-level", &BuildRageLevel},
    // The HUD and the renderer and camera fades.
    {"hud", &BuildHud},
    {"hud-without-spawner", &BuildHudWithoutSpawner},
    {"hud-level", &BuildHudLevel},
    {"fades", &BuildFades},
    {"fades-bad-shader", &BuildFadesBadShader},
    {"fade-benchmark", &BuildFadeBenchmark},
    // The peasant spawning: the spawner's cases and routines, the streamed spawner, the culler, the followers.
    {"peasant-spawner", &BuildPeasantSpawnerCases},
    {"peasant-spawner-walk", &BuildPeasantSpawnerWalk},
    {"peasant-spawner-broken", &BuildPeasantSpawnerBroken},
    {"streamed-spawner", &BuildStreamedSpawner},
    {"left-behind-culler", &BuildLeftBehindCuller},
    {"ground-follower", &BuildGroundFollower},
    {"spawning-level", &BuildSpawningLevel},
    // The hit receivers, the score keeper and listener, the statistics and the results.
    {"hit-receivers", &BuildHitReceivers},
    {"hit-without-descriptor", &BuildHitWithoutDescriptor},
    {"score-keeper", &BuildScoreKeeper},
    {"game-stats", &BuildGameStats},
    {"hit-benchmark", &BuildHitBenchmark},
    {"hit-level", &BuildHitLevel},
    // The playable level's props, its rolling cart and flags, its giant's attack parts.
    {"level-props", &BuildLevelProps},
    {"animation-overlay", &BuildAnimationOverlay},
    // The hint queue, the segment listener and the resource cache.
    {"hint-queue", &BuildHintQueue},
    {"hints-without-queue", &BuildHintsWithoutQueue},
    {"segment-listener", &BuildSegmentListener},
    {"resource-cache", &BuildResourceCache},
    {"level-hints", &BuildLevelHints},
    // The loading screen held and continued, hidden during its load; the in-game and pause screens.
    {"loading-screen", &BuildLoadingScreen},
    {"loading-hidden", &BuildLoadingHidden},
    {"pause-screen", &BuildPauseScreen},
    {"loading-benchmark", &BuildLoadingBenchmark},
    // The sequence commands and the level flow, the randomised props, the
    // ambient sound loop, the layout quad and the playable level's market.
    {"sequence-commands", &BuildSequenceCommands},
    {"level-flow", &BuildLevelFlow},
    {"path-end-delay", &BuildPathEndDelay},
    {"random-props", &BuildRandomProps},
    {"ambient-loop", &BuildAmbientLoop},
    {"ambient-without-sounds", &BuildAmbientWithoutSounds},
    {"layout-quad", &BuildLayoutQuad},
    {"market-level", &BuildMarketLevel},
    // The results screen.
    {"results-screen", &BuildResultsScreen},
    // Damage to the giant, the score labels, the weapon pick-up and its label.
    {"giant-damage", &BuildGiantDamage},
    {"damage-level", &BuildDamageLevel},
    {"score-label-benchmark", &BuildScoreLabelBenchmark},
    {"score-label-faults", &BuildScoreLabelFaults},
    // The camera sequences, the sequence nodes and the playable level's flow.
    {"camera-sequences", &BuildCameraSequences},
    {"sequence-nodes", &BuildSequenceNodes},
    {"level-flow-graph", &BuildLevelFlowGraph},
    {"intro-node", &BuildIntroNode},
    // The artillery: the director, the bombardment, the explosion push and
    // a shell's trail, the tossed units, the playable level's artillery and
    // the benchmark's fifty shells.
    {"artillery-director", &BuildArtilleryDirector},
    {"artillery-salvo", &BuildArtillerySalvo},
    {"tossed-units", &BuildTossedUnits},
    {"artillery-level", &BuildArtilleryLevel},
    {"artillery-benchmark", &BuildArtilleryBenchmark},
};
} // namespace

const GameTestScene* FindGameTestScene(const std::string& name)
{
    for (const GameTestScene& scene : kGameTestScenes)
        if (name == scene.name)
            return &scene;
    return nullptr;
}

std::string GameTestSceneNames()
{
    std::string names;
    for (const GameTestScene& scene : kGameTestScenes)
        names += (names.empty() ? "" : " ") + std::string(scene.name);
    return names;
}
