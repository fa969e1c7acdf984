// Sections: sparing the keep-on-load objects; the single load;
// destroying the previous scene; completing a load; the additive and first
// level loads; closing the file; random generators.
// Lightmap merging is in LevelLightmapMerge.cpp.
#include "Runtime/Misc/LevelIntegration.h"

#include <set>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MovieTextureServices.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/GfxDevice/TextMeshCache.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/GameManagerAssignment.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ThreadedLoading.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
enum : int
{
    kDontSaveHideFlag = 4,
    kAwakeFromLoadedFile = 3,
    kAwakeForPhysicsReset = 0,
};
const char kMainDataPath[] = "mainData";
} // namespace

// ---- Sparing the keep-on-load objects --------------------------------------------------------------
namespace
{
// Everything the keep-on-load objects keep alive; entries whose object is
// gone are dropped from the list (the last entry moves into their place).
std::set<int32_t> CollectObjectsToSpare()
{
    std::set<int32_t> spared;
    dynamic_array<int32_t>& keepOnLoad = GetKeepOnLoadList();
    size_t i = 0;
    while (i < keepOnLoad.size())
    {
        Object* object = PPtr<Object>(keepOnLoad[i]).Resolve();
        if (object == nullptr)
        {
            keepOnLoad[i] = keepOnLoad.back();
            keepOnLoad.pop_back();
            continue;
        }
        CollectDontDestroyOnLoadObjects(object, spared);
        ++i;
    }
    return spared;
}

// Marks the spared objects DontSave for the time the previous scene is
// destroyed; returns the ones that did not carry the flag already.
std::vector<int32_t> MarkSparedObjectsDontSave(const std::set<int32_t>& spared)
{
    std::vector<int32_t> marked;
    for (int32_t instanceID : spared)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr || (object->GetHideFlags() & kDontSaveHideFlag) != 0)
            continue;
        object->SetHideFlags(object->GetHideFlags() | kDontSaveHideFlag);
        marked.push_back(instanceID);
    }
    return marked;
}

void ClearTemporaryDontSave(const std::vector<int32_t>& marked)
{
    for (int32_t instanceID : marked)
        if (Object* object = Object::IDToPointer(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kDontSaveHideFlag);
}
} // namespace

// ---- The single load ---------------------------------------------------------------------------------
void PlayerLoadLevel(int levelIndex, const std::string& levelPath, LoadedObjectQueue& queue)
{
    GetApplicationShell().HideOnScreenKeyboard();
    const std::vector<int32_t> marked = MarkSparedObjectsDontSave(CollectObjectsToSpare());
    GetMovieTextureServices().StopPlayingTextures();
    DestroyPreviousScene();
    ClearTemporaryDontSave(marked);

    SetLoadedLevelIndex(levelIndex);
    CompleteLevelLoad(levelPath, queue);

    MessageData levelIndexData(levelIndex);
    SendMessageToEveryone(kOnLevelWasLoaded, levelIndexData);
    ReseedLevelRandomGenerators();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTimeAfterLevelLoad();
}

// ---- Destroying the previous scene ---------------------------------------------------------------------
namespace
{
void DestroyLevelGameManagers()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        GameManager* manager = GetManagerFromSlot(slot);
        if (manager != nullptr && Object::IsDerivedFromClassID(manager->GetClassIDVirtual(), LevelGameManager::kClassID))
            DestroyObjectChecked(manager);
    }
}

bool IsHierarchyRoot(GameObject& gameObject)
{
    Transform* transform = GetTransform(gameObject);
    return transform == nullptr || transform->GetParent() == nullptr;
}
} // namespace

void DestroyPreviousScene()
{
    GetSceneRegistryServices().ReleaseCullingResults();

    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    std::vector<int32_t> sceneObjects;
    sceneObjects.reserve(gameObjects.size());
    for (Object* object : gameObjects)
        if (!object->IsPersistent() && (object->GetHideFlags() & kDontSaveHideFlag) == 0)
            sceneObjects.push_back(object->GetInstanceID());

    // Roots first, with their hierarchies; then whatever is left (children
    // whose root is spared).
    for (int32_t instanceID : sceneObjects)
    {
        GameObject* gameObject = DynamicCast<GameObject>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && IsHierarchyRoot(*gameObject))
            DestroyObjectChecked(gameObject);
    }
    for (int32_t instanceID : sceneObjects)
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyObjectChecked(object);

    DestroyLevelGameManagers();
    if (GameManager* physics = GetManagerFromSlot(kPhysicsManager))
        physics->ResetAfterUnload();
}

// ---- Completing a load -------------------------------------------------------------------------------
namespace
{
// Steps shared by the single and the first-level load, once the level's
// objects are awake.
void FinishSceneAfterLoad()
{
    if (GameManager* physics = GetManagerFromSlot(kPhysicsManager))
        physics->FinishLoad(kAwakeForPhysicsReset);
    if (DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr())
        delayedCalls->Update(kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}
} // namespace

void CompleteLevelLoad(const std::string& levelPath, LoadedObjectQueue& queue)
{
    GetApplicationShell().LevelLoaded();
    queue.RegisterInstanceIDs();
    AwakeAndAssignGameManagers(queue);
    CloseLevelFileAndAwake(levelPath, queue);
    GarbageCollectSharedAssets();

    FlushTextMeshCache();
    GetTextureServices().ReleaseRenderTextureSurfaces();
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    CollectManagedHeap();

    // The new scene's particles and renderers are current before its first
    // frame: the loop's own hooks, run out of their steps.
    RunPlayerLoopHook(kHookParticlesBegin);
    RunPlayerLoopHook(kHookParticlesEnd);
    RunPlayerLoopHook(kHookLegacyParticles);
    RunPlayerLoopHook(kHookRendererUpdate);
    FinishSceneAfterLoad();
}

// ---- The additive and first level loads ---------------------------------------------------------------
void LoadAdditiveLevel(const std::string& levelPath, LoadedObjectQueue& queue)
{
    queue.RegisterInstanceIDs();
    CloseLevelFileAndAwake(levelPath, queue);
    MergeLightmapsOfAdditiveLevel(queue);
}

void LoadFirstLevelManagers(LoadedObjectQueue& queue)
{
    GetApplicationShell().LevelLoaded();
    DestroyLevelGameManagers();
    queue.RegisterInstanceIDs();
    AwakeAndAssignGameManagers(queue);
    CloseLevelFileAndAwake(kMainDataPath, queue);
    FinishSceneAfterLoad();
}

// ---- Closing the file ----------------------------------------------------------------------------------
void CloseLevelFileAndAwake(const std::string& path, LoadedObjectQueue& queue)
{
    ThreadedLoading& loading = GetThreadedLoading();
    if (!loading.IsStreamLoaded(path))
        loading.UnloadFile(path);
    queue.AwakeAll(kAwakeFromLoadedFile);
}

// ---- Random generators ------------------------------------------------------------------------------------
void SeedRandomState(uint32_t seed, uint32_t* state)
{
    state[0] = seed;
    for (int i = 0; i + 1 < kRandomStateWordCount; ++i)
        state[i + 1] = 1812433253u * state[i] + 1u;
}

void ReseedLevelRandomGenerators()
{
    LevelRandomGenerators& generators = GetLevelRandomGenerators();
    for (int k = 0; k < kLevelRandomGeneratorCount; ++k)
        if (uint32_t* state = generators.GetGeneratorState(k))
            SeedRandomState(static_cast<uint32_t>(k + 1), state);
}
