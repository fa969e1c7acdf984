/*
 * Fills the hook tables of the player, its loop and the engine with functions from the subsystems
 * above them. The preload functions here are thin adapters with the signatures the hooks need,
 * while the identity transform and renderer functions are installed directly.
 */
#include "Classes/SubsystemHooks.h"

#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PreloadManager.h"

namespace
{
// "mainData" as level 0 in the first-level mode, integrated before this returns.
void LoadFirstLevelThroughPreloadManager()
{
    PreloadManager& preload = GetPreloadManager();
    PreloadLevelOperation* operation = preload.LoadLevel("mainData", "sharedassets0.assets", 0,
                                                         PreloadLevelOperation::kLoadMainData, true);
    // Turns the asynchronous load into a blocking one; the operation is released only once the
    // wait is over.
    preload.WaitForAllAsyncOperationsToComplete();
    if (operation != nullptr)
        operation->Release();
}

bool IsPreloadManagerLoading()
{
    // Asks for the pointer, which can be null: with no manager, nothing counts as loading.
    PreloadManager* preload = GetPreloadManagerPtr();
    return preload != nullptr && preload->IsLoadingOrQueued();
}

void UpdatePreloading()
{
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->UpdatePreloading();
}
} // namespace

void InstallSubsystemHooks()
{
    // Starts from a copy of the current services and changes four entries, so the others keep
    // their values when the table is written back.
    PlayerServices services = GetPlayerServices();
    services.loadFirstLevel = &LoadFirstLevelThroughPreloadManager;
    services.isLoadingLevel = &IsPreloadManagerLoading;
    services.stopPreloadThread = &StopPreloadManager;
    services.deletePreloadManager = &DeletePreloadManager;
    SetPlayerServices(&services);
    SetPlayerLoopHook(kHookUpdatePreloading, &UpdatePreloading);

    SetEngineHook(kEngineCreateSharedHiddenTransform, &CreateIdentityTransform);
    SetEngineHook(kEngineDestroySharedHiddenTransform, &DestroyIdentityTransform);
    SetPlayerLoopHook(kHookRendererUpdate, &Renderer::UpdateAllDirtyRenderers);

    InstallGfxDeviceModule({&CreateScreenManagerLinux, nullptr});
}
