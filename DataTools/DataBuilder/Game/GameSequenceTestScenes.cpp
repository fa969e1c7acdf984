#include "DataTools/DataBuilder/Game/GameSequenceTestScenes.h"

#include <cstdint>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameHints.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameLevelFlow.h"
#include "DataTools/DataBuilder/Game/GameMarket.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameTextTables.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The scene's root and its main camera looking down +z from (0, 0, -5),
// tagged as the game's camera; with the camera's shake and the listener
// when asked.
GameObject* AddSequenceSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName,
                                 bool shakeAndListener = false)
{
    Camera* camera = AddTestSceneCamera(context, file, rootName, GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                        ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    if (camera == nullptr)
        return nullptr;
    HideOverlayLayer(context, *camera);
    GameObject* eye = &camera->GetGameObject();
    if (shakeAndListener)
    {
        AddGameBehaviour(context, file, eye, "ShakeEffect");
        AddGameListener(context.build, file, eye);
    }
    return eye;
}

MonoBehaviour* AddSequenceBehaviour(GameBuildContext& context, const std::string& file, const char* objectName,
                                    const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, objectName, GamePlacement()),
                            className);
}

// The ambient loops' sounds in their scenes: two tones far enough apart to
// tell in the few milliseconds a loop without pause plays each.
const char kAmbientLowAsset[] = "AmbientTestLow";
const char kAmbientHighAsset[] = "AmbientTestHigh";
const GameToneClipRow kAmbientTestClips[] = {
    {"GameAmbientTestLow", 1, 0.4f, {600.0f}, {}, 1e9f, 0.5f, false},
    {"GameAmbientTestHigh", 1, 0.3f, {990.0f}, {}, 1e9f, 0.5f, false},
};

void AddAmbientTestSounds(GameBuildContext& context, const std::string& file)
{
    AddGameToneClips(context.build, file, kAmbientTestClips, 2);
    AddGameAudioAsset(context, file, kAmbientLowAsset, "GameAmbientTestLow");
    AddGameAudioAsset(context, file, kAmbientHighAsset, "GameAmbientTestHigh");
}
} // namespace

// The commands on "Commands", beside the interface (the device's text
// table, the layout rectangles), the world labels' spawner and a second
// text table among the resources.
GameObject* BuildSequenceCommands(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Sequence Commands Root");
    AddInterfaceRoot(context, file);
    AddWorldLabelSpawner(context, file, "Test ");
    AddSequenceBehaviour(context, file, "Commands", "SequenceCommands");
    // The level's hint queue, which the HUD switch hides too.
    AddHintQueue(context, file, context.Constant("Objects.HintQueue"));
    AddGameTextResource(context, file, "Tests/SequenceTable", "SequenceTable",
                        "{\"language\": \"en\", \"version\": 2, \"texts\": {\"title.start\": \"Walk on, giant\"}}");
    MonoBehaviour* probe = AddSequenceBehaviour(context, file, "Probe", "SequenceCommandsProbe");
    context.fields.Add(probe, FieldReference("table", "SequenceTable", "TextAsset"));
    context.fields.Add(probe, FieldString("key", "title.start"));
    return camera;
}

// Level 0's loader, and one the probe keeps across loads.
GameObject* BuildLevelFlow(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Level Flow Root");
    AddSequenceBehaviour(context, file, "Level Loader", "NextLevelLoader");
    MonoBehaviour* loader = AddSequenceBehaviour(context, file, "Persistent Loader", "NextLevelLoader");
    AddGameBehaviour(context, file, &loader->GetGameObject(), "LevelFlowProbe");
    return camera;
}

GameObject* BuildPathEndDelay(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Path End Delay Root");
    AddSequenceBehaviour(context, file, "Path End Delay", "PathEndDelay");
    AddSequenceBehaviour(context, file, "Doomed Path End Delay", "PathEndDelay");
    AddSequenceBehaviour(context, file, "Probe", "PathEndDelayProbe");
    return camera;
}

// The templates the probe copies: a prop, the two body models and one
// without a model link, the stalls.
GameObject* BuildRandomProps(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Random Props Root");
    GameObject* prop = AddPropTemplate(context, file, "Prop Template");
    AddBodyModelTemplates(context, file, "Test ");
    GameObject* unlinked = AddPlacedObject(context.build, file, "Unlinked Body Model", GamePlacement());
    if (unlinked != nullptr)
        MakeGamePrefab(context.build, file, "Unlinked Body Model Prefab", *unlinked);
    const std::vector<std::string> stalls = AddStallTemplates(context, file, "Test ");
    MonoBehaviour* probe = AddSequenceBehaviour(context, file, "Probe", "RandomPropsProbe");
    std::vector<GameObjectReference> stallReferences;
    for (const std::string& stall : stalls)
        stallReferences.push_back({stall, "GameObject"});
    for (GameFieldRow row : {FieldReference("firstMaterial", kMarketWallMaterials[1], "Material"),
                             FieldReference("secondMaterial", kMarketWallMaterials[2], "Material"),
                             FieldReference("slenderModel", "Test Slender Body Model", "GameObject"),
                             FieldReference("sturdyModel", "Test Sturdy Body Model", "GameObject"),
                             FieldReference("unlinkedModel", "Unlinked Body Model", "GameObject"),
                             FieldReferenceList("stalls", stallReferences)})
        context.fields.Add(probe, row);
    if (prop != nullptr)
        context.fields.Add(probe, FieldObjectReference("propTemplate", *prop));
    return camera;
}

// Three loops, off until the probe switches each on: without pause, shaking
// every half second, and every tenth of a second.
GameObject* BuildAmbientLoop(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Ambient Loop Root", true);
    AddAmbientTestSounds(context, file);
    struct Loop
    {
        const char* name;
        std::vector<std::string> sounds;
        float delay;
        bool shake;
    };
    const Loop loops[] = {{"Every Frame Loop", {kAmbientLowAsset, kAmbientHighAsset}, 0.0f, false},
                          {"Shaking Loop", {kAmbientLowAsset, kAmbientHighAsset}, 0.5f, true},
                          {"Paused Loop", {kAmbientLowAsset}, 0.1f, false}};
    MonoBehaviour* probe = AddSequenceBehaviour(context, file, "Probe", "AmbientLoopProbe");
    const char* fields[] = {"everyFrameLoop", "shakingLoop", "pausedLoop"};
    for (int i = 0; i < 3; ++i)
    {
        const Loop& loop = loops[i];
        MonoBehaviour* behaviour =
            AddAmbientLoop(context, file, loop.name, GamePlacement(), loop.sounds, loop.delay, loop.delay, loop.shake);
        if (behaviour == nullptr)
            continue;
        behaviour->GetGameObject().SetSelfActiveInternal(false);
        context.fields.Add(probe, FieldObjectReference(fields[i], behaviour->GetGameObject()));
    }
    return camera;
}

// A loop with no sounds beside one with a sound.
GameObject* BuildAmbientWithoutSounds(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Ambient Without Sounds Root", true);
    AddAmbientTestSounds(context, file);
    AddAmbientLoop(context, file, "Silent Loop", GamePlacement(), {}, 0.1f, 0.1f, false);
    AddAmbientLoop(context, file, "Healthy Loop", GamePlacement(), {kAmbientLowAsset}, 0.1f, 0.1f, false);
    MonoBehaviour* probe = AddSequenceBehaviour(context, file, "Probe", "SilentLoopProbe");
    context.fields.Add(probe, FieldReference("healthyPlayer", "Healthy Loop", "AudioPlayer"));
    return camera;
}

// The scene's interface with a full-screen element beside the game's, on a
// screen that turns with the device; an
// overlay camera off the world's origin; "Full Quad", no renderer, over the
// full-screen element with a mesh 2 wide and 0.5 high; the emblem over its
// element, lit by the scene's sun; and "Reference Emblem", the same quad
// and material unflattened, which the probe places beside it.
GameObject* BuildLayoutQuad(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddSequenceSceneRoot(context, file, "Layout Quad Root");
    // The screen turns with the device, so a run can change its size.
    for (Object* object : build.GetObjects())
        if (PlayerSettings* settings = DynamicCast<PlayerSettings>(object))
        {
            settings->defaultScreenOrientation = PlayerSettings::kOrientationAutoRotation;
            settings->allowedAutorotateToPortrait = true;
            settings->allowedAutorotateToPortraitUpsideDown = true;
            settings->allowedAutorotateToLandscapeLeft = true;
            settings->allowedAutorotateToLandscapeRight = true;
        }
    GameObject* root = AddInterfaceRoot(context, file);
    MonoBehaviour* full = AddInterfaceElement(context, file, root, "test.fullScreen", Rectf(0.0f, 0.0f, 960.0f, 640.0f));
    context.fields.Add(full, FieldInt("layout.scaling.mode", 0));
    AddGameSun(build, file, GameAt(Vector3f(), Vector3f(30.0f, 20.0f, 0.0f)), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0.8f);

    Mesh* wide = build.Create<Mesh>();
    if (wide != nullptr)
    {
        wide->SetName("GameTestWideQuad");
        const Vector3f corners[] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, -0.5f, 0.0f)};
        wide->SetVertices(corners, 2);
        wide->RecalculateBounds();
        build.AddObject(file, *wide);
    }
    const char overlay[] = "Test Overlay Camera";
    AddOverlayCamera(context, file, overlay, GameAt(Vector3f(100.0f, 50.0f, -20.0f)));
    MonoBehaviour* quad = AddLayoutQuad(context, file, "Full Quad", overlay, "test.fullScreen", "GameTestWideQuad", nullptr);
    MonoBehaviour* emblem = AddLayoutQuad(context, file, "Emblem", overlay, context.Constant("Elements.Emblem"),
                                          kEmblemMesh, kEmblemMaterial);
    GameObject* reference = AddGameMeshObject(build, file, "Reference Emblem", FindGameAsset<Mesh>(kEmblemMesh),
                                              FindGameAsset<Material>(kEmblemMaterial), GamePlacement());
    if (reference != nullptr)
        reference->SetLayer(context.Layer("Layers.Overlay"));
    MonoBehaviour* probe = AddSequenceBehaviour(context, file, "Probe", "LayoutQuadProbe");
    if (quad == nullptr || emblem == nullptr || reference == nullptr || probe == nullptr)
    {
        context.Fail("the layout quads' scene could not be made");
        return camera;
    }
    for (GameFieldRow row : {FieldObjectReference("fullQuad", *quad), FieldObjectReference("emblem", *emblem),
                             FieldReference("overlay", overlay, "Camera"),
                             FieldReference("reference", "Reference Emblem", "Transform")})
        context.fields.Add(probe, row);
    return camera;
}

GameObject* BuildMarketLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddSequenceSceneRoot(context, file, "Market Level Root");
    AddSequenceBehaviour(context, file, "Probe", "MarketLevelProbe");
    return camera;
}
