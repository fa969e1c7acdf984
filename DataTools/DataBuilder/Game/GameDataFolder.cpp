// Sections: the files; the managers; the scripts; writing.
#include "DataTools/DataBuilder/Game/GameDataFolder.h"

#include <algorithm>
#include <iterator>

#include "DataTools/DataBuilder/BuiltinGUISkin.h"
#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "DataTools/DataBuilder/DemoMaterials.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "DataTools/DataBuilder/Game/GameArtillery.h"
#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameGiantAttack.h"
#include "DataTools/DataBuilder/Game/GameGiantCombat.h"
#include "DataTools/DataBuilder/Game/GameGiantDamage.h"
#include "DataTools/DataBuilder/Game/GameGiantRage.h"
#include "DataTools/DataBuilder/Game/GameHud.h"
#include "DataTools/DataBuilder/Game/GameHitReceivers.h"
#include "DataTools/DataBuilder/Game/GameHints.h"
#include "DataTools/DataBuilder/Game/GameLevelFlow.h"
#include "DataTools/DataBuilder/Game/GameLevels.h"
#include "DataTools/DataBuilder/Game/GameMarket.h"
#include "DataTools/DataBuilder/Game/GamePeasants.h"
#include "DataTools/DataBuilder/Game/GamePictures.h"
#include "DataTools/DataBuilder/Game/GameScriptAssets.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "DataTools/DataBuilder/Game/GameTestScenes.h"
#include "DataTools/DataBuilder/Game/GameTextTables.h"
#include "DataTools/DataBuilder/Game/GameWindmill.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"

const char kGameScriptsImage[] = "GameScripts.dll";
const char kGameProbesImage[] = "GameProbes.dll";

namespace
{
// ---- The files -----------------------------------------------------------------------------------
const char kMainData[] = "mainData";
const char kSharedAssets[] = "sharedassets0.assets";
const char kPlayableLevel[] = "level0";
const char kDefaultResources[] = "ovana default resources";
const char* const kGameFiles[] = {kMainData, kSharedAssets, kPlayableLevel, kDefaultResources};

// Level 0 in "mainData", level 1 in "level0".
const char* const kGameLevels[] = {"Assets/Title.scene", "Assets/Level.scene"};

// ---- The managers ---------------------------------------------------------------------------------
void FillGameManager(Object& manager, const GameDataVariant& variant)
{
    if (BuildSettings* build = DynamicCast<BuildSettings>(&manager))
    {
        build->levels.assign(std::begin(kGameLevels), std::end(kGameLevels));
        build->enableDynamicBatching = true;
    }
    // The game's screen, 960 x 640 in landscape left on the main screen
    // (held in portrait).
    if (PlayerSettings* player = DynamicCast<PlayerSettings>(&manager))
    {
        player->defaultScreenWidth = 960;
        player->defaultScreenHeight = 640;
        player->defaultScreenOrientation = 3;
    }
    // The engine's script interface image, the reserved second entry, the
    // game's image, and the test and variant images.
    if (MonoManager* mono = DynamicCast<MonoManager>(&manager))
    {
        std::vector<std::string>& names = mono->GetAssemblyNames();
        names = {"OvanaEngine.dll", "OvanaEditor.dll", kGameScriptsImage};
        if (!variant.testScene.empty())
            names.push_back(kGameProbesImage);
        if (!variant.cameraScriptImage.empty() &&
            std::find(names.begin(), names.end(), variant.cameraScriptImage) == names.end())
            names.push_back(variant.cameraScriptImage);
    }
}

// One object with default values for every global slot whose class this
// program builds, at the path ID of its slot; answers the script manager
// and keeps the resources manager in the context.
MonoManager* AddGlobalManagers(GameBuildContext& context, const GameDataVariant& variant)
{
    DemoDataBuild& build = context.build;
    MonoManager* scriptManager = nullptr;
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const RTTI* rtti = ClassIDToRTTI(StringToClassID(kManagerSlotClassNames[slot]));
        if (rtti == nullptr || rtti->isAbstract)
            continue;
        Object* manager = build.Create(rtti->classID);
        if (manager == nullptr)
            continue;
        FillGameManager(*manager, variant);
        build.GetFiles().AddObject(kMainData, *manager, slot + 1);
        if (MonoManager* mono = DynamicCast<MonoManager>(manager))
            scriptManager = mono;
        if (ResourceManager* resources = DynamicCast<ResourceManager>(manager))
            context.resources = resources;
        // The files after this one list their shaders in it.
        if (ScriptMapper* shaders = DynamicCast<ScriptMapper>(manager))
            SetDemoShaderRegistry(shaders);
    }
    return scriptManager;
}

// ---- The scripts ---------------------------------------------------------------------------------
// The constants the builder itself names objects by; checked before anything is built.
const char* const kBuilderConstants[] = {"Tags.Camera", "Layers.Ground"};

// The script manager's image of that file name, or null.
MonoImage* ImageNamed(MonoManager& manager, const std::string& name)
{
    const std::vector<std::string>& names = manager.GetAssemblyNames();
    const std::vector<MonoImage*>& images = manager.GetAssemblyImages();
    for (size_t i = 0; i < names.size() && i < images.size(); ++i)
        if (names[i] == name)
            return images[i];
    return nullptr;
}

// Loads the images, reads the constants and registers the tags and layers,
// then makes the script assets of the game's and the probes' behaviours.
bool PrepareScripts(GameBuildContext& context, MonoManager& manager, const GameDataVariant& variant)
{
    LoadDemoScriptImages(manager);
    MonoImage* game = ImageNamed(manager, kGameScriptsImage);
    if (game == nullptr)
    {
        context.Fail(std::string("the game's script image ") + kGameScriptsImage + " did not load");
        return false;
    }
    std::string reason;
    if (!ReadGameConstants(game, context.constants, reason) || !RegisterGameTagsAndLayers(context.constants, reason))
    {
        context.Fail(reason);
        return false;
    }
    for (const char* entry : kBuilderConstants)
    {
        std::string value;
        if (!context.constants.Require(entry, value, reason))
        {
            context.Fail(reason);
            return false;
        }
    }
    AddGameScriptAssets(context.build, kMainData, manager, game, kGameScriptsImage, context.scripts);
    if (!variant.testScene.empty())
    {
        MonoImage* probes = ImageNamed(manager, kGameProbesImage);
        if (probes == nullptr)
        {
            context.Fail(std::string("the test scenes' script image ") + kGameProbesImage + " did not load");
            return false;
        }
        AddGameScriptAssets(context.build, kMainData, manager, probes, kGameProbesImage, context.scripts);
    }
    if (!variant.cameraScriptImage.empty() && context.scripts.count(variant.cameraScriptClass) == 0)
    {
        MonoScript* script = context.build.Create<MonoScript>();
        if (script != nullptr)
        {
            script->Init(variant.cameraScriptClass, "", variant.cameraScriptImage);
            script->SetName(variant.cameraScriptClass.c_str());
            manager.GetScripts().insert(PPtr<MonoScript>(script));
            context.build.GetFiles().AddObject(kMainData, *script);
            context.scripts[variant.cameraScriptClass] = script;
        }
    }
    return true;
}

// The built-in meshes, font, shaders, default material and GUI skin the
// player reads; answers the built-in "Diffuse", the first of the shaders.
Shader* AddDefaultResources(DemoDataBuild& build)
{
    AddBuiltinResources(build, kDefaultResources);
    const std::vector<Shader*> shaders = AddBuiltinShaders(build, kDefaultResources);
    Shader* diffuse = shaders.empty() ? nullptr : shaders.front();
    AddBuiltinMaterials(build, kDefaultResources, diffuse);
    AddBuiltinGUISkin(build, kDefaultResources);
    return diffuse;
}

bool BuildGame(GameBuildContext& context, const GameDataVariant& variant)
{
    DemoDataBuild& build = context.build;
    for (const char* file : kGameFiles)
        build.GetFiles().AddFile(file);
    MonoManager* manager = AddGlobalManagers(context, variant);
    if (manager == nullptr)
    {
        context.Fail("no script manager could be made");
        return false;
    }
    if (!PrepareScripts(context, *manager, variant) ||
        !AddGameTextTables(context, kMainData, ImageNamed(*manager, kGameScriptsImage), variant.textsFolder))
        return false;
    const GameTestScene* testScene = nullptr;
    if (!variant.testScene.empty() && (testScene = FindGameTestScene(variant.testScene)) == nullptr)
    {
        context.Fail("no test scene '" + variant.testScene + "' (the scenes: " + GameTestSceneNames() + ")");
        return false;
    }
    Shader* diffuse = AddDefaultResources(build);
    const GameSharedAssets assets = AddGameSharedAssets(context, kSharedAssets, diffuse);
    // The sounds and the windmill's turn, which both levels and the test scenes find by name.
    AddGameSounds(context, kSharedAssets);
    AddWindmillClip(build, kSharedAssets);
    // The game's GUI skin and the interface's overlay, over the built-in skin's script asset.
    AddGameLook(context, kSharedAssets);
    AddPeasantAssets(context, kSharedAssets, diffuse);
    // The market's props, the barn's sounds and the overlay's emblem.
    AddMarketAssets(context, kSharedAssets, diffuse);
    AddEmblemAssets(context, kSharedAssets, diffuse);
    // The giant's clips and weapon sounds, shared by every giant of the build.
    AddGiantCombatClips(context, kSharedAssets);
    AddGiantWeaponSounds(context, kSharedAssets);
    AddGiantAttackClips(context, kSharedAssets);
    // The giant's rage: its flash and aura shaders, materials, aura clip and roar.
    AddGiantRageAssets(context, kSharedAssets);
    // The HUD's fill and effect materials and its textures.
    AddHudAssets(context, kSharedAssets);
    AddGiantDamageAssets(context, kSharedAssets);
    // The hits' sounds and the fences' shakes, which every level's scoring, carts and fences find by name.
    AddHitSoundAssets(context, kSharedAssets);
    AddFenceShakeClips(build, kSharedAssets);
    // The hint queue's panel, and the localised pictures among the resources.
    AddHintPanelTexture(context, kSharedAssets);
    // The artillery's salvo.
    AddArtillerySounds(context, kSharedAssets);
    if ((testScene == nullptr || !testScene->withoutPictures) && !AddGamePictures(context, kMainData))
        return false;
    GameObject* camera = testScene != nullptr ? testScene->build(context, kMainData, assets)
                                              : AddTitleLevel(context, kMainData, assets);
    AddPlayableLevel(context, kPlayableLevel, assets);
    if (!variant.cameraScriptClass.empty())
        AddGameBehaviour(context, kMainData, camera, variant.cameraScriptClass);
    std::string reason;
    if (!context.fields.Apply(reason))
        context.Fail(reason);
    for (const auto& step : context.afterFields)
        step(context);
    CheckGameSpawnGrids(context);
    CheckGameLevelSegments(context);
    return context.error.empty();
}
} // namespace

// ---- Writing ------------------------------------------------------------------------------------
bool WriteGameDataFolder(const std::string& folder, const GameDataVariant& variant, std::string& error)
{
    SetDemoShaderRegistry(nullptr);
    bool written = false;
    {
        DemoDataBuild build;
        GameBuildContext context(build);
        if (BuildGame(context, variant))
        {
            written = build.GetFiles().WriteAll(folder);
            if (!written)
                error = "the files could not be written into " + folder;
        }
        else
            error = context.error;
        ForgetDemoScriptImages();
        SetDemoShaderRegistry(nullptr);
    }
    return written;
}
