// Sections: making and queueing; the loading thread's part of a level load;
// the main thread's part; the unused-asset collection.
#include "Runtime/Misc/LoadOperations.h"

#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/LevelIntegration.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ThreadedLoading.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
enum : int
{
    // The object of a shared-assets file that lists what to preload.
    kPreloadDataLocalIdentifier = 1,
};
}

// ---- Making and queueing --------------------------------------------------------------------------
PreloadLevelOperation::PreloadLevelOperation()
    : m_PreloadAssets(kMemDynamicArray), m_LevelIndex(-1), m_LoadMode(kLoadLevel), m_MustCompleteNextFrame(false),
      m_LevelFileUnreadable(false), m_AllowSceneActivation(true)
{
}

// The constructor is private, so operations are made here. Any loadMode number is accepted; one
// outside the enum integrates nothing but still completes.
PreloadLevelOperation* PreloadLevelOperation::Create(const std::string& levelPath, const std::string& assetPath,
                                                     int levelIndex, int loadMode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_AssetPath = assetPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_LoadMode = loadMode;
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    return operation;
}

PreloadLevelOperation* PreloadManager::LoadLevel(const std::string& levelPath, const std::string& assetPath,
                                                 int levelIndex, int loadMode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        PreloadLevelOperation::Create(levelPath, assetPath, levelIndex, loadMode, mustCompleteNextFrame);
    // Queued only once every field is set, since Perform reads the paths and the load mode on the
    // loading thread.
    AddToQueue(operation);
    return operation;
}

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

// ---- The loading thread's part of a level load ----------------------------------------------------
bool PreloadLevelOperation::KeepsLevelObject(int classID, int loadMode)
{
    // Global managers are refused in every mode. Of the level managers, a single load keeps all,
    // while an additive load keeps only the lightmap settings; anything that is not a manager
    // passes.
    if (Object::IsDerivedFromClassID(classID, GlobalGameManager::kClassID))
        return false;
    if (!Object::IsDerivedFromClassID(classID, LevelGameManager::kClassID))
        return true;
    // An added level brings only its lightmaps; its other managers would
    // replace the running scene's.
    return loadMode != kLoadAdditiveLevel || classID == kLightmapSettingsClassID;
}

void PreloadLevelOperation::FindPreloadAssets()
{
    ThreadedLoading& loading = GetThreadedLoading();
    const int32_t instanceID = loading.PathAndLocalIDToInstanceID(m_AssetPath, kPreloadDataLocalIdentifier);
    // If the object is missing or of another class the cast gives null, the preload list stays
    // empty and the load carries on without it.
    PreloadData* preloadData = DynamicCast<PreloadData>(ResolveInstanceIDThreadSafe(instanceID));
    if (preloadData == nullptr)
        return;
    const std::vector<PPtr<Object>>& assets = preloadData->GetAssets();
    m_PreloadAssets.reserve(assets.size());
    // Only the IDs are gathered here; Perform does the loading from this list.
    for (const PPtr<Object>& asset : assets)
        m_PreloadAssets.push_back(asset.GetInstanceID());
}

// Reads in a fixed order: the listed preload assets, the rest of the asset file, then the level
// itself, so that the assets are read before the level's objects. An empty asset path skips the
// first list, an empty level path makes this a plain preload.
void PreloadLevelOperation::Perform()
{
    ThreadedLoading& loading = GetThreadedLoading();
    if (!m_AssetPath.empty())
        FindPreloadAssets();

    std::vector<int32_t> levelObjects;
    if (!m_LevelPath.empty())
    {
        std::vector<int32_t> pathIDs;
        std::vector<int> classIDs;
        loading.Lock();
        loading.ListLoadableObjects(m_LevelPath, pathIDs, classIDs);
        loading.Unlock();
        // The two lists run in parallel, entry i of each describing one object; the loop ends with
        // the shorter.
        for (size_t i = 0; i < pathIDs.size() && i < classIDs.size(); ++i)
            if (KeepsLevelObject(classIDs[i], m_LoadMode))
                levelObjects.push_back(pathIDs[i]);
    }

    LoadProgress progress;
    progress.progress = GetProgressStorage();
    progress.maxProgress = kLevelReadProgress;
    // Both lists are counted up front because all the reads share this progress object. With 10
    // preload assets and 30 level objects the total is 40.
    progress.totalItems = static_cast<float>(m_PreloadAssets.size() + levelObjects.size());

    loading.LoadObjectListThreaded(m_PreloadAssets.data(), static_cast<int32_t>(m_PreloadAssets.size()), &progress);

    // Without a level path HasIntegrateMainThread is false, so the operation has to complete here;
    // IntegrateMainThread would return without completing it.
    if (m_LevelPath.empty())
    {
        loading.WaitForIntegration();
        Complete();
        return;
    }

    if (!m_AssetPath.empty())
        loading.LoadWholeFileThreaded(m_AssetPath, nullptr, nullptr, -1, false, &progress);
    // Must come before Lock: the lock keeps the per-frame integration out, so waiting for
    // integration while holding it could not end.
    loading.WaitForIntegration();

    // Held across the read and the copy, so the per-frame integration can
    // take none of the level's objects.
    std::vector<int32_t> instanceIDs(levelObjects.size(), 0);
    loading.Lock();
    // A non-zero result means the file could not be read. It is only recorded here;
    // IntegrateMainThread reports it and leaves the running scene alone.
    m_LevelFileUnreadable = loading.LoadWholeFileThreaded(m_LevelPath, levelObjects.data(), instanceIDs.data(),
                                                          static_cast<int32_t>(levelObjects.size()), true,
                                                          &progress) != 0;
    loading.CopyActivationListToQueue(m_LoadedObjectQueue);
    loading.Unlock();
    // Brings the progress to 0.9 however many objects were read. Complete is left to the main
    // thread, which still has to integrate the level.
    SetProgress(kLevelReadProgress);
}

// ---- The main thread's part ---------------------------------------------------------------------------
void PreloadLevelOperation::IntegrateMainThread()
{
    // A plain preload was already completed in Perform.
    if (m_LevelPath.empty())
        return;
    // Done before the failure check, so it happens even when the level file was unreadable, and
    // before any of the level's objects are awoken.
    GetTextureServices().UploadPreparedTextures();
    // The file has said what is wrong with it; the running scene stays
    // rather than giving way to an empty one.
    if (m_LevelFileUnreadable)
    {
        ErrorString(Format("Level %d couldn't be loaded because its file '%s' could not be read.", m_LevelIndex,
                           m_LevelPath.c_str()));
        // A failed load completes too; LevelFileWasUnreadable tells it from a successful one.
        Complete();
        return;
    }
    // The first-level case takes no path, because LoadFirstLevelManagers closes "mainData" by its
    // own constant. The single load is the only one that passes the level index on.
    switch (m_LoadMode)
    {
    case kLoadLevel: PlayerLoadLevel(m_LevelIndex, m_LevelPath, m_LoadedObjectQueue); break;
    case kLoadAdditiveLevel: LoadAdditiveLevel(m_LevelPath, m_LoadedObjectQueue); break;
    case kLoadMainData: LoadFirstLevelManagers(m_LoadedObjectQueue); break;
    default: break;
    }
    Complete();
}

// ---- The unused-asset collection ----------------------------------------------------------------------
void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    // Perform is empty for this operation, so the whole collection runs on the main thread.
    GarbageCollectSharedAssets();
    Complete();
}
