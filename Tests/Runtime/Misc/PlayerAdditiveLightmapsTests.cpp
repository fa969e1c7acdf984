// An additive load of a lightmapped level in the player, in a process of its
// own: the demo Data folder with lit renderers added to its third level. The
// level's lightmaps join the running scene's, and its renderers' real
// lightmap indices move past the lightmaps that were there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"

namespace
{
// Stored index, and the index after an additive load over the first level's two lightmaps.
struct LitRenderer
{
    const char* name;
    int stored;
    int shifted;
};
const LitRenderer kLitRenderers[] = {
    {"Lit First Map", 0, 2},
    {"Lit Second Map", 1, 3},
    // Lightmapped without a map of its own, and not lightmapped: markers, not indices.
    {"Lit Without Map", 254, 254},
    {"Unlit", 255, 255},
};

// The lit objects go into the file level1, which holds the third level, build index 2. The demo
// files are added first, so these objects join a level that already exists. A false result, from a
// failed creation or a failed write, becomes exit code 1 of the writer process and fails the
// scenario there.
bool WriteDemoWithLitThirdLevel(const std::string& folder)
{
    DemoDataBuild build;
    AddDemoDataFiles(build);
    for (const LitRenderer& lit : kLitRenderers)
    {
        Transform* transform = nullptr;
        GameObject* gameObject = AddDemoGameObject(build, "level1", lit.name, transform);
        MeshRenderer* renderer = build.Create<MeshRenderer>();
        if (gameObject == nullptr || renderer == nullptr)
            return false;
        // The index is set before the object is added, and goes in as the raw number, so the
        // markers 254 and 255 are stored the same way as real indices.
        renderer->SetLightmapIndexInt(lit.stored);
        AttachDemoComponent(*gameObject, *renderer);
        build.AddObject("level1", *renderer);
    }
    return build.GetFiles().WriteAll(folder);
}

// Returns the renderer of the first non-persistent GameObject with this name, or null when no such
// object is found. Persistent objects are passed over even when the name matches.
MeshRenderer* FindLoadedRenderer(const char* name)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    for (Object* object : gameObjects)
        if (std::string(object->GetName()) == name && !object->IsPersistent())
            return FindComponent<MeshRenderer>(static_cast<GameObject&>(*object));
    return nullptr;
}

void AdditiveLoadShiftsTheLevelsLightmapIndices()
{
    const std::string folder = MakeDataFolder("ovana-lightmaps");
    // The writer runs in a child process, so the classes it registers and the objects it creates
    // don't exist here when the engine starts below.
    WriteInSubprocess(PlayerClassList(), folder, &WriteDemoWithLitThirdLevel);

    NullGfxDevice device;
    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    // Cuts the five characters of "/Data" off the end, which leaves the bundle folder that
    // contains it.
    const std::string bundle = folder.substr(0, folder.size() - 5);
    Check(PlayerInitEngineNoGraphics(folder, bundle), "PlayerInitEngineNoGraphics result");
    // The device goes in between the two halves of start-up: after the part that needs no graphics
    // and before the part that does.
    SetGfxDevice(&device);
    Check(PlayerInitEngineGraphics(), "PlayerInitEngineGraphics result");
    PlayerLoadFirstLevel();
    // The pointer is kept so that the check after the load can tell whether the scene still uses
    // the same settings object.
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    Check(lightmaps != nullptr && lightmaps->GetLightmapTextureIDCount() == 2, "the first level's two lightmaps");

    std::string levelPath;
    std::string assetPath;
    int levelIndex = 0;
    Check(GetLevelAndAssetPath("", 2, levelPath, assetPath, levelIndex), "build index 2");
    PreloadLevelOperation* operation = GetPreloadManager().LoadLevel(
        levelPath, assetPath, levelIndex, PreloadLevelOperation::kLoadAdditiveLevel, true);
    GetPreloadManager().UpdatePreloading();
    Check(operation->IsDone(), "the additive load is done within one update");
    // The operation is released only after IsDone has been read, and isn't touched again.
    operation->Release();

    // The same settings object must now hold 2 + 2 = 4 lightmaps: the level's maps are appended,
    // and its own settings don't replace the running ones.
    Check(GetLightmapSettingsPtr() == lightmaps && lightmaps->GetLightmapTextureIDCount() == 4,
          "the level's two lightmaps appended to the running scene's");
    for (const LitRenderer& lit : kLitRenderers)
    {
        const MeshRenderer* renderer = FindLoadedRenderer(lit.name);
        Check(renderer != nullptr, std::string("loaded: ") + lit.name);
        // With two maps already in place, stored index 0 becomes 2 and 1 becomes 3, while 254 and
        // 255 must come through unchanged.
        Check(renderer->GetLightmapIndex() == lit.shifted,
              std::string(lit.name) + ": index " + std::to_string(renderer->GetLightmapIndex()) + ", wanted " +
                  std::to_string(lit.shifted));
    }
    Check(ShutdownPlayer(true, true), "shutdown");
    SetApplicationShell(nullptr);
    ExitScenario(0);
}
} // namespace

TEST(PlayerAdditiveLightmaps, AnAdditiveLoadShiftsTheLoadedRenderersLightmapIndices)
{
    // In this style the child starts the test binary afresh and runs only this test, so the engine
    // start-up doesn't inherit state from tests that ran earlier in the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AdditiveLoadShiftsTheLevelsLightmapIndices(), ::testing::ExitedWithCode(0), "");
}
