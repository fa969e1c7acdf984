// Sections: the build; the files and their objects; writing.
#include "DataTools/DataBuilder/DemoDataFolder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "DataTools/DataBuilder/BuiltinGUISkin.h"
#include "DataTools/DataBuilder/BuiltinParticleResources.h"
#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "DataTools/DataBuilder/DemoAudioClips.h"
#include "DataTools/DataBuilder/DemoAnimationClips.h"
#include "DataTools/DataBuilder/DemoLevelAnimation.h"
#include "DataTools/DataBuilder/DemoLevelLegacyParticles.h"
#include "DataTools/DataBuilder/DemoLevelLighting.h"
#include "DataTools/DataBuilder/DemoLevelScenery.h"
#include "DataTools/DataBuilder/DemoSky.h"
#include "DataTools/DataBuilder/DemoLevelMeshes.h"
#include "DataTools/DataBuilder/DemoLevelAudio.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "DataTools/DataBuilder/DemoLevelPhysics.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "DataTools/DataBuilder/DemoLevelSkinned.h"
#include "DataTools/DataBuilder/DemoMaterials.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "DataTools/PVRTCEncoder/PVRTCEncoder.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The build ---------------------------------------------------------------------------
DemoDataBuild::~DemoDataBuild()
{
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyEngineObject(*object);
}

Object* DemoDataBuild::Create(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    if (object == nullptr)
    {
        ErrorString("Could not produce class with ID " + std::to_string(classID));
        return nullptr;
    }
    object->Reset();
    m_Objects.push_back(object);
    return object;
}

// ---- The files and their objects ------------------------------------------------------------
void AttachDemoComponent(GameObject& gameObject, Component& component)
{
    gameObject.GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{component.GetClassIDVirtual(), DeferredObjectPtr<Component>(&component)});
    component.SetGameObjectInternal(&gameObject);
}

Object* FindDemoObjectNamed(int classID, const char* name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects);
    for (Object* object : objects)
        if (std::strcmp(object->GetName(), name) == 0)
            return object;
    return nullptr;
}

GameObject* AddDemoGameObject(DemoDataBuild& build, const std::string& fileName, const char* name,
                              Transform*& transform, int32_t firstPathID)
{
    GameObject* gameObject = build.Create<GameObject>();
    transform = build.Create<Transform>();
    if (gameObject == nullptr || transform == nullptr)
        return nullptr;
    gameObject->SetName(name);
    gameObject->SetSelfActiveInternal(true);
    AttachDemoComponent(*gameObject, *transform);
    build.GetFiles().AddObject(fileName, *gameObject, firstPathID);
    build.GetFiles().AddObject(fileName, *transform, firstPathID != 0 ? firstPathID + 1 : 0);
    return gameObject;
}

namespace
{
// The levels of the build: level 0 is the scene stored in "mainData" after
// the managers, level 1 is "level0".
const char* const kDemoLevels[] = {"Assets/Demo.scene", "Assets/Second.scene", "Assets/Third.scene"};

// Local IDs 1 to 18 belong to the global manager slots 0 to 17; the first
// level's objects follow them.
const int32_t kFirstLevelPathID = kGlobalManagerCount + 1;

// The demo's script image, entry 2 of the script manager's images, and its
// script classes: one on the first scene's root, one disabled beside it, one
// in the second level; the script of the game object the demo makes at run
// time; the GUI's, a label and a button, on the first scene's root; and the
// one on each falling body, which logs its height; the 3D tone's, which
// moves it; the animated cube's, which logs its clip's events and cross-fades
// to a cut of it; the one that plays a clip it makes; and the listener's
// filter; and the legacy emitter's, which logs its particles' collisions
// and switches it off.
const char kDemoScriptAssembly[] = "DemoScripts.dll";
enum DemoScript
{
    kDemoScript,
    kDisabledDemoScript,
    kLevelDemoScript,
    kDemoTargetScript,
    kDemoGUIScript,
    kDemoPhysicsScript,
    kDemoAudioScript,
    kDemoAnimationScript,
    kDemoAudioClipScript,
    kDemoAudioFilterScript,
    kDemoLegacyParticlesScript,
    kDemoScriptCount,
};
const char* const kDemoScriptClasses[kDemoScriptCount] = {
    "DemoBehaviour", "DisabledDemoBehaviour", "LevelDemoBehaviour", "DemoTarget",     "DemoGUI",
    "DemoPhysics",   "DemoAudio",             "DemoAnimation",      "DemoAudioClip", "DemoAudioFilter",
    "DemoLegacyParticles"};
MonoScript* gDemoScripts[kDemoScriptCount] = {};

// The variant being written; the plain demo outside WriteDemoDataFolder.
DemoDataVariant gVariant;
// The first file's script manager, which later files' variant scripts join.
MonoManager* gScriptManager = nullptr;

// The first level's shared textures double as its lightmaps; each level's
// settings name two pairs of them. The first level's settings are written
// before the textures exist, so their pairs are filled when the textures are.
Texture2D* gDemoLightmapTextures[2] = {};
LightmapSettings* gFirstLevelLightmaps = nullptr;

// The first level's render settings, which name the sky made with the shared
// assets; the later levels' settings name it too.
RenderSettings* gFirstLevelRenderSettings = nullptr;
Material* gDemoSky = nullptr;

// The main file's resources also list the shared assets' compressed mesh, so
// that scripts can load it by path; it is made after them.
ResourceManager* gDemoResources = nullptr;

// A level's scene: one active root game object with its transform. The first
// level's objects follow the global managers in "mainData"; other levels
// number theirs from 1.
GameObject* AddLevelScene(DemoDataBuild& build, const std::string& fileName, const char* rootName,
                          int32_t firstPathID)
{
    Transform* transform = nullptr;
    return AddDemoGameObject(build, fileName, rootName, transform, firstPathID);
}

// The script assets, stored in "mainData" and listed by the script manager.
void AddDemoScripts(DemoDataBuild& build, const std::string& fileName, MonoManager& manager)
{
    for (int i = 0; i < kDemoScriptCount; ++i)
    {
        MonoScript* script = build.Create<MonoScript>();
        gDemoScripts[i] = script;
        if (script == nullptr)
            continue;
        script->Init(kDemoScriptClasses[i], "", kDemoScriptAssembly);
        script->SetName(kDemoScriptClasses[i]);
        manager.GetScripts().insert(PPtr<MonoScript>(script));
        build.GetFiles().AddObject(fileName, *script);
    }
}

// A script component of a demo script on the game object, bound when the
// scripting host runs; it is returned for its fields.
MonoBehaviour* AddDemoBehaviour(DemoDataBuild& build, const std::string& fileName, GameObject* gameObject,
                                DemoScript script, bool enabled)
{
    MonoBehaviour* behaviour = build.Create<MonoBehaviour>();
    if (gameObject == nullptr || behaviour == nullptr || gDemoScripts[script] == nullptr)
        return nullptr;
    behaviour->SetScriptReferenceInternal(PPtr<MonoScript>(gDemoScripts[script]));
    behaviour->SetEnabled(enabled);
    AttachDemoComponent(*gameObject, *behaviour);
    build.GetFiles().AddObject(fileName, *behaviour);
    BindDemoBehaviour(*behaviour);
    return behaviour;
}

// A second game object of the first scene, the one the demo behaviour's
// transform reference points to.
const char kDemoAnchorName[] = "Demo Anchor";

Transform* AddDemoAnchor(DemoDataBuild& build, const std::string& fileName)
{
    GameObject* gameObject = build.Create<GameObject>();
    Transform* transform = build.Create<Transform>();
    if (gameObject == nullptr || transform == nullptr)
        return nullptr;
    gameObject->SetName(kDemoAnchorName);
    gameObject->SetSelfActiveInternal(true);
    AttachDemoComponent(*gameObject, *transform);
    build.AddObject(fileName, *gameObject);
    build.AddObject(fileName, *transform);
    return transform;
}

// The first level's "Main Camera": a camera with its reset view, tagged as
// the main camera.
GameObject* AddMainCamera(DemoDataBuild& build, const std::string& fileName)
{
    GameObject* gameObject = build.Create<GameObject>();
    Transform* transform = build.Create<Transform>();
    Camera* camera = build.Create<Camera>();
    if (gameObject == nullptr || transform == nullptr || camera == nullptr)
        return nullptr;
    gameObject->SetName("Main Camera");
    gameObject->SetTag(kMainCameraTag);
    gameObject->SetSelfActiveInternal(true);
    AttachDemoComponent(*gameObject, *transform);
    AttachDemoComponent(*gameObject, *camera);
    build.AddObject(fileName, *gameObject);
    build.AddObject(fileName, *transform);
    build.AddObject(fileName, *camera);
    return gameObject;
}

// A variant's script asset, listed by the script manager like the demo's own.
MonoScript* AddVariantScriptAsset(DemoDataBuild& build, const std::string& fileName, const std::string& image,
                                  const std::string& className)
{
    MonoScript* script = build.Create<MonoScript>();
    if (script == nullptr || gScriptManager == nullptr)
        return nullptr;
    script->Init(className.c_str(), "", image.c_str());
    script->SetName(className.c_str());
    gScriptManager->GetScripts().insert(PPtr<MonoScript>(script));
    build.GetFiles().AddObject(fileName, *script);
    return script;
}

// An enabled script component of the script on the game object.
void AddVariantBehaviour(DemoDataBuild& build, const std::string& fileName, MonoScript* script,
                         GameObject* gameObject)
{
    MonoBehaviour* behaviour = build.Create<MonoBehaviour>();
    if (script == nullptr || gameObject == nullptr || behaviour == nullptr)
        return;
    behaviour->SetScriptReferenceInternal(PPtr<MonoScript>(script));
    behaviour->SetEnabled(true);
    AttachDemoComponent(*gameObject, *behaviour);
    build.GetFiles().AddObject(fileName, *behaviour);
    BindDemoBehaviour(*behaviour);
}

// The variant's script on the main camera.
void AddCameraScript(DemoDataBuild& build, const std::string& fileName, GameObject* camera)
{
    if (gVariant.cameraScriptClass.empty() || camera == nullptr)
        return;
    AddVariantBehaviour(
        build, fileName,
        AddVariantScriptAsset(build, fileName, gVariant.cameraScriptImage, gVariant.cameraScriptClass), camera);
}

// The variant's script on a cube the camera sees and on one it never sees.
void AddRendererScripts(DemoDataBuild& build, const std::string& fileName, GameObject* visible)
{
    if (gVariant.rendererScriptClass.empty())
        return;
    MonoScript* script =
        AddVariantScriptAsset(build, fileName, gVariant.rendererScriptImage, gVariant.rendererScriptClass);
    AddVariantBehaviour(build, fileName, script, visible);
    AddVariantBehaviour(build, fileName, script, AddDemoCubeOutOfView(build, fileName));
}

// The first level's render settings (their reset values), its halo manager
// and its sun: a directional light with hard shadows that draws a halo, turned
// down towards the scene.
void AddRenderSettingsAndLight(DemoDataBuild& build, const std::string& fileName)
{
    if (RenderSettings* settings = build.Create<RenderSettings>())
    {
        gFirstLevelRenderSettings = settings;
        build.AddObject(fileName, *settings);
    }
    if (HaloManager* halos = build.Create<HaloManager>())
        build.AddObject(fileName, *halos);
    GameObject* gameObject = build.Create<GameObject>();
    Transform* transform = build.Create<Transform>();
    Light* light = build.Create<Light>();
    if (gameObject == nullptr || transform == nullptr || light == nullptr)
        return;
    gameObject->SetName("Demo Light");
    gameObject->SetSelfActiveInternal(true);
    transform->SetLocalRotationWithoutNotification(EulerToQuaternion(Vector3f(50.0f, -30.0f, 0.0f) * (kPI / 180.0f)));
    // In view of the camera, so its halo shows; a sun's position and range
    // change nothing of its light.
    transform->SetLocalPositionWithoutNotification(Vector3f(4.0f, 3.0f, 12.0f));
    light->SetType(kLightDirectional);
    // A pale afternoon sun at under half strength, so the point light's pool shows beside it.
    light->SetColor(ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f));
    light->SetIntensity(0.45f);
    light->SetDrawHalo(true);
    // Hard shadows at a little over half strength, so the shaded ground still shows its texture.
    ShadowSettings& shadows = light->GetWritableShadowSettings();
    shadows.m_Type = 1;
    shadows.m_Strength = 0.6f;
    light->SetRange(3.0f);
    AttachDemoComponent(*gameObject, *transform);
    AttachDemoComponent(*gameObject, *light);
    build.AddObject(fileName, *gameObject);
    build.AddObject(fileName, *transform);
    build.AddObject(fileName, *light);
}

void FillManagerDefaults(Object& manager)
{
    if (BuildSettings* build = DynamicCast<BuildSettings>(&manager))
    {
        build->levels.assign(std::begin(kDemoLevels), std::end(kDemoLevels));
        build->enableDynamicBatching = true;
    }
    // The main screen (held in portrait), and the game in landscape left on
    // it: the frames are 640 x 480.
    if (PlayerSettings* player = DynamicCast<PlayerSettings>(&manager))
    {
        player->defaultScreenWidth = 640;
        player->defaultScreenHeight = 480;
        player->defaultScreenOrientation = 3;
    }
    if (QualitySettings* quality = DynamicCast<QualitySettings>(&manager))
        if (gVariant.antiAliasing >= 0)
            for (QualitySetting& level : quality->GetLevelsForEditing())
                level.antiAliasing = gVariant.antiAliasing;
    // The engine's script interface image, and the reserved second entry.
    if (MonoManager* mono = DynamicCast<MonoManager>(&manager))
    {
        mono->GetAssemblyNames() = {"OvanaEngine.dll", "OvanaEditor.dll", kDemoScriptAssembly};
        for (const std::string* image : {&gVariant.cameraScriptImage, &gVariant.rendererScriptImage})
        {
            std::vector<std::string>& names = mono->GetAssemblyNames();
            if (!image->empty() && std::find(names.begin(), names.end(), *image) == names.end())
                names.push_back(*image);
        }
    }
    std::string unused;
    for (const ManagerFieldSetting& setting : gVariant.managerSettings)
        if (setting.className == manager.GetClassName())
            ApplyManagerFieldSetting(manager, setting, unused);
}

// The text asset the demo's script loads by path (stored under the path in
// lower case; the script asks in mixed case).
const char kDemoResourcePath[] = "demo/greeting";
const char kDemoCompressedMeshPath[] = "demo/compressedsphere";
const char kDemoResourceText[] = "Hello from the resources";

void AddDemoResource(DemoDataBuild& build, const std::string& fileName, ResourceManager& resources)
{
    TextAsset* greeting = build.Create<TextAsset>();
    if (greeting == nullptr)
        return;
    greeting->SetName("greeting");
    greeting->SetScriptText(kDemoResourceText);
    build.GetFiles().AddObject(fileName, *greeting);
    resources.AddResource(kDemoResourcePath, PPtr<Object>(greeting));
    gDemoResources = &resources;
}

void FillDemoLightmaps(LightmapSettings& settings)
{
    std::vector<LightmapData> pairs(2);
    pairs[0].m_Lightmap = PPtr<Texture2D>(gDemoLightmapTextures[0]);
    pairs[0].m_IndirectLightmap = PPtr<Texture2D>(gDemoLightmapTextures[1]);
    pairs[1].m_Lightmap = PPtr<Texture2D>(gDemoLightmapTextures[1]);
    pairs[1].m_IndirectLightmap = PPtr<Texture2D>(gDemoLightmapTextures[0]);
    settings.GetLightmapsForEditing() = pairs;
}

LightmapSettings* AddLevelLightmaps(DemoDataBuild& build, const std::string& fileName)
{
    LightmapSettings* settings = build.Create<LightmapSettings>();
    if (settings == nullptr)
        return nullptr;
    FillDemoLightmaps(*settings);
    build.AddObject(fileName, *settings);
    return settings;
}

// The global managers (engine initialisation reads them from here): one
// object with default values for every slot whose class this program builds.
void AddGlobalManagers(DemoDataBuild& build, const std::string& fileName)
{
    MonoManager* scriptManager = nullptr;
    SetDemoShaderRegistry(nullptr);
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const RTTI* rtti = ClassIDToRTTI(StringToClassID(kManagerSlotClassNames[slot]));
        if (rtti == nullptr || rtti->isAbstract)
            continue;
        if (Object* manager = build.Create(rtti->classID))
        {
            FillManagerDefaults(*manager);
            build.GetFiles().AddObject(fileName, *manager, slot + 1);
            if (MonoManager* mono = DynamicCast<MonoManager>(manager))
                scriptManager = gScriptManager = mono;
            if (ResourceManager* resources = DynamicCast<ResourceManager>(manager))
                AddDemoResource(build, fileName, *resources);
            // The files after this one list their shaders in it.
            if (ScriptMapper* shaders = DynamicCast<ScriptMapper>(manager))
                SetDemoShaderRegistry(shaders);
        }
    }
    GameObject* root = AddLevelScene(build, fileName, "Main Scene Root", kFirstLevelPathID);
    gFirstLevelLightmaps = AddLevelLightmaps(build, fileName);
    GameObject* camera = AddMainCamera(build, fileName);
    AddRenderSettingsAndLight(build, fileName);
    AddDemoSkinnedBar(build, fileName);
    if (scriptManager == nullptr)
        return;
    LoadDemoScriptImages(*scriptManager);
    AddDemoScripts(build, fileName, *scriptManager);
    MonoBehaviour* demo = AddDemoBehaviour(build, fileName, root, kDemoScript, true);
    AddDemoBehaviour(build, fileName, root, kDisabledDemoScript, false);
    if (!gVariant.withoutGUI)
        AddDemoBehaviour(build, fileName, root, kDemoGUIScript, true);
    AddCameraScript(build, fileName, camera);
    Transform* anchor = AddDemoAnchor(build, fileName);
    if (demo != nullptr)
        SetDemoBehaviourFields(*demo, anchor);
}

// Build index 1 ("level0") and 2 ("level1").
void AddSecondLevel(DemoDataBuild& build, const std::string& fileName)
{
    GameObject* root = AddLevelScene(build, fileName, "Second Scene Root", 1);
    AddDemoBehaviour(build, fileName, root, kLevelDemoScript, true);
    AddLevelLightmaps(build, fileName);
}

void AddThirdLevel(DemoDataBuild& build, const std::string& fileName)
{
    AddLevelScene(build, fileName, "Third Scene Root", 1);
    AddLevelLightmaps(build, fileName);
}

// Width x height RGBA 32, the first row first: red rising to the right, green
// upwards, a blue checker of 8-pixel squares.
std::vector<std::uint8_t> DemoPicture(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = pixels.data() + (std::size_t(y) * width + x) * 4;
            pixel[0] = std::uint8_t(x * 255 / (width - 1));
            pixel[1] = std::uint8_t(y * 255 / (height - 1));
            pixel[2] = ((x / 8 + y / 8) % 2) != 0 ? 220 : 30;
            pixel[3] = 255;
        }
    return pixels;
}


// A sphere stored quantised at level 2: the load decodes it.
void AddDemoCompressedMesh(DemoDataBuild& build, const std::string& fileName)
{
    Mesh* mesh = build.Create<Mesh>();
    if (mesh == nullptr)
        return;
    mesh->SetName("DemoCompressedSphere");
    BuildBuiltinMesh(*mesh, kBuiltinSphere);
    mesh->SetMeshCompression(2);
    build.AddObject(fileName, *mesh);
    if (gDemoResources != nullptr)
        gDemoResources->AddResource(kDemoCompressedMeshPath, PPtr<Object>(mesh));
}

// The first level's shared assets: textures of a power-of-two and of another
// size, and a PVRTC one; the level load reads them on the loading thread and
// the upload queue brings them to the device. The first two are the levels'
// lightmaps. Then a compressed mesh, the demo's shaders and its materials,
// and the demo's two animation clips.
void AddSharedAssets(DemoDataBuild& build, const std::string& fileName)
{
    gDemoLightmapTextures[0] =
        AddDemoTexture(build, fileName, "DemoRGBA32", 64, 64, kTexFormatRGBA32, DemoPicture(64, 64));
    gDemoLightmapTextures[1] =
        AddDemoTexture(build, fileName, "Demo100x60", 100, 60, kTexFormatRGBA32, DemoPicture(100, 60));
    if (gFirstLevelLightmaps != nullptr)
        FillDemoLightmaps(*gFirstLevelLightmaps);
    gFirstLevelLightmaps = nullptr;
    const std::vector<std::uint8_t> picture = DemoPicture(32, 32);
    AddDemoTexture(build, fileName, "DemoPVRTC", 32, 32, kTexFormatPVRTC_RGB4,
                   EncodePVRTCRGB4(picture.data(), 32, 32));
    AddDemoCompressedMesh(build, fileName);
    const std::vector<Shader*> shaders = AddDemoShaders(build, fileName);
    gDemoSky = AddDemoSky(build, fileName);
    if (gFirstLevelRenderSettings != nullptr && gDemoSky != nullptr)
        gFirstLevelRenderSettings->SetSkyboxMaterial(PPtr<Material>(gDemoSky));
    gFirstLevelRenderSettings = nullptr;
    if (shaders.size() == std::size_t(kDemoMaterialShaderCount))
        AddDemoMaterials(build, fileName, shaders.data(), gDemoLightmapTextures);
    // The first level's objects that draw with the materials join its file now.
    AddDemoLevelMeshes(build, kDemoDataFiles[0].fileName);
    // The bodies draw with the materials and land on the ground made just now.
    GameObject* bodies[kDemoPhysicsBodyCount];
    GameObject* trigger = nullptr;
    AddDemoLevelPhysics(build, kDemoDataFiles[0].fileName, bodies, trigger);
    for (GameObject* body : bodies)
        AddDemoBehaviour(build, kDemoDataFiles[0].fileName, body, kDemoPhysicsScript, true);
    AddDemoBehaviour(build, kDemoDataFiles[0].fileName, trigger, kDemoPhysicsScript, true);
    AddDemoAudioClips(build, fileName);
    // The first level's sources play those clips; one plays a clip its
    // behaviour makes, and the listener filters what is heard.
    const DemoLevelAudioObjects audio = AddDemoLevelAudio(build, kDemoDataFiles[0].fileName);
    AddDemoBehaviour(build, kDemoDataFiles[0].fileName, audio.tone, kDemoAudioScript, true);
    AddDemoBehaviour(build, kDemoDataFiles[0].fileName, audio.scriptClip, kDemoAudioClipScript, true);
    AddDemoBehaviour(build, kDemoDataFiles[0].fileName, audio.listener, kDemoAudioFilterScript, true);
    AddDemoAnimationClips(build, fileName, gDemoScripts[kDemoScript]);
}

// The built-in meshes, shaders and the default material (on the first, "Diffuse"),
// then the first level's lit cubes made from them.
void AddDefaultResources(DemoDataBuild& build, const std::string& fileName)
{
    AddBuiltinResources(build, fileName);
    const std::vector<Shader*> shaders = AddBuiltinShaders(build, fileName);
    AddBuiltinMaterials(build, fileName, shaders.empty() ? nullptr : shaders.front());
    AddBuiltinParticleResources(build, fileName, FindBuiltinShader(shaders, "Particle Alpha Blend.shader"));
    AddBuiltinGUISkin(build, fileName);
    // The first level's particle systems draw with the built-in particle material.
    AddDemoLevelParticles(build, kDemoDataFiles[0].fileName, !gVariant.particleRenderersOff,
                          gVariant.particleModulesOff, gVariant.particleRenderersOffNamed,
                          gVariant.particleModulesOffIn);
    const std::vector<std::string>& renderersOff = gVariant.particleRenderersOffNamed;
    const bool legacyRendererOff =
        gVariant.particleRenderersOff ||
        std::find(renderersOff.begin(), renderersOff.end(), kDemoLegacyParticlesName) != renderersOff.end();
    if (GameObject* legacy = AddDemoLegacyParticles(build, kDemoDataFiles[0].fileName, !legacyRendererOff))
        AddDemoBehaviour(build, kDemoDataFiles[0].fileName, legacy, kDemoLegacyParticlesScript, true);
    GameObject* lit = AddDemoLevelLighting(build, kDemoDataFiles[0].fileName);
    AddRendererScripts(build, kDemoDataFiles[0].fileName, lit);
    if (GameObject* swing = AddDemoLevelAnimation(build, kDemoDataFiles[0].fileName))
        AddDemoBehaviour(build, kDemoDataFiles[0].fileName, swing, kDemoAnimationScript, true);
    AddDemoLevelScenery(build, kDemoDataFiles[2].fileName, 1, gDemoSky);
    AddDemoLevelScenery(build, kDemoDataFiles[3].fileName, 2, gDemoSky);
}
}

Texture2D* AddDemoTexture(DemoDataBuild& build, const std::string& fileName, const char* name, int width,
                          int height, int format, const std::vector<std::uint8_t>& pixels)
{
    Texture2D* texture = build.Create<Texture2D>();
    if (texture == nullptr || !texture->InitTexture(width, height, format, 0, 1) ||
        std::size_t(texture->GetCompleteImageSize()) != pixels.size())
    {
        ErrorString(std::string("The demo texture '") + name + "' could not be made");
        return nullptr;
    }
    texture->SetName(name);
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
    build.AddObject(fileName, *texture);
    return texture;
}

const DemoDataFile kDemoDataFiles[] = {
    {"mainData", &AddGlobalManagers},
    {"sharedassets0.assets", &AddSharedAssets},
    {"level0", &AddSecondLevel},
    {"level1", &AddThirdLevel},
    {"ovana default resources", &AddDefaultResources},
};
const int kDemoDataFileCount = sizeof(kDemoDataFiles) / sizeof(kDemoDataFiles[0]);

void AddDemoDataFiles(DemoDataBuild& build)
{
    for (const DemoDataFile& file : kDemoDataFiles)
    {
        build.GetFiles().AddFile(file.fileName);
        file.addObjects(build, file.fileName);
    }
}

// ---- Writing ---------------------------------------------------------------------------------------
bool WriteDemoDataFolder(const std::string& folder, const DemoDataVariant& variant)
{
    gVariant = variant;
    // A build in the same process starts from nothing of the one before (its textures are gone).
    gDemoLightmapTextures[0] = gDemoLightmapTextures[1] = nullptr;
    gFirstLevelLightmaps = nullptr;
    gDemoResources = nullptr;
    gScriptManager = nullptr;
    gFirstLevelRenderSettings = nullptr;
    gDemoSky = nullptr;
    SetDemoShaderRegistry(nullptr);
    DemoDataBuild build;
    AddDemoDataFiles(build);
    if (variant.changeObjects != nullptr)
        variant.changeObjects(build);
    const bool written = build.GetFiles().WriteAll(folder);
    ForgetDemoScriptImages();
    SetDemoShaderRegistry(nullptr);
    gVariant = DemoDataVariant();
    gScriptManager = nullptr;
    return written;
}
