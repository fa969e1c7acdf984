/*
 * Connects preloading to the engine through one module record. Installing it sets the level loader
 * and the per-frame hook, which both work on the process-wide PreloadManager. Loading the first
 * level creates that manager if needed, while the loading query and the hook use the pointer and
 * do nothing before it exists. Uninstalling removes the loader and the hook but leaves the
 * manager, which is stopped and deleted through the loader's own methods.
 */
#include "Runtime/Misc/PreloadRegistration.h"

#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"

namespace
{
const ClassEntryFunction kPreloadEntries[] = {&RegisterClass_PreloadData};
const int kPreloadEntryCount = sizeof(kPreloadEntries) / sizeof(kPreloadEntries[0]);

class PreloadLevelLoader : public LevelLoader
{
public:
    // "mainData" as level 0 in the first-level mode, integrated before this returns.
    void LoadFirstLevel() override
    {
        PreloadManager& preload = GetPreloadManager();
        PreloadLevelOperation* operation = preload.LoadLevel("mainData", "sharedassets0.assets", 0,
                                                             PreloadLevelOperation::kLoadMainData, true);
        preload.WaitForAllAsyncOperationsToComplete();
        // This is the caller's reference from LoadLevel; the queue holds and releases its own.
        if (operation != nullptr)
            operation->Release();
    }

    bool IsLoadingLevel() override
    {
        PreloadManager* preload = GetPreloadManagerPtr();
        return preload != nullptr && preload->IsLoadingOrQueued();
    }

    void StopPreloadThread() override { StopPreloadManager(); }
    // The leading :: selects the free function; without it the method would call itself.
    void DeletePreloadManager() override { ::DeletePreloadManager(); }
};

PreloadLevelLoader gLevelLoader;

void UpdatePreloading()
{
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->UpdatePreloading();
}

void InstallPreload()
{
    SetLevelLoader(&gLevelLoader);
    SetPlayerLoopHook(kHookUpdatePreloading, &UpdatePreloading);
}

void UninstallPreload()
{
    SetPlayerLoopHook(kHookUpdatePreloading, nullptr);
    SetLevelLoader(nullptr);
}
} // namespace

const EngineModule kPreloadModule = {"Preload", kPreloadEntries, kPreloadEntryCount, &InstallPreload, &UninstallPreload};
