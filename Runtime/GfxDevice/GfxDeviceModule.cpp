/*
 * Plugs the graphics subsystem's callbacks into the engine's hook tables and, separately, installs
 * the device a shell factory makes. InstallGfxDeviceModule stores the platform's screen manager
 * factory and registers the small functions above it, which the engine then calls back. These look
 * the screen manager up on every call rather than keeping a pointer, and the ones that use it do
 * nothing when there is none.
 */
#include "Runtime/GfxDevice/GfxDeviceModule.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/ColorSpaceAndNavigation.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
ScreenManagerFactory gCreateScreenManager = nullptr;

void CreateScreenManager() { InitScreenManager(gCreateScreenManager); }

void ApplyScreenRequests()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ApplyPendingRequests();
}

// Pause and quit: the cursor is no longer inside the window and may not be locked.
void CursorLeftWindow()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetCursorInsideWindow(false);
        screen->SetAllowCursorLock(false);
    }
}
// Returns false without a screen manager and leaves width and height as the caller set them.
bool GetScreenSize(int& width, int& height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return false;
    width = screen->GetWidth();
    height = screen->GetHeight();
    return true;
}

void SetCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorInsideWindow(inside);
}
} // namespace

void InstallGfxDeviceModule(const GfxDevicePlatform& platform)
{
    // CreateScreenManager takes no arguments, so the factory reaches it through this variable,
    // which must be set before that hook runs.
    gCreateScreenManager = platform.createScreenManager;
    SetOrientationRefreshRequest(platform.refreshOrientations);
    SetEngineHook(kEngineCreateScreenManager, &CreateScreenManager);
    SetEngineHook(kEngineDeleteScreenManager, &ReleaseScreenManager);
    SetPlayerLoopHook(kHookScreenManagerUpdate, &ApplyScreenRequests);

    // Starts from the current table and changes one entry, so services already set by others
    // survive the write back.
    PlayerServices services = GetPlayerServices();
    services.cursorLeftWindow = &CursorLeftWindow;
    SetPlayerServices(&services);

    PlayerLoopQueries queries = GetPlayerLoopQueries();
    queries.getScreenSize = &GetScreenSize;
    queries.setCursorInsideWindow = &SetCursorInsideWindow;
    SetPlayerLoopQueries(&queries);
}

bool InitializeGfxDevice(GfxDeviceFactory createGfxDevice)
{
    GfxDevice* device = createGfxDevice != nullptr ? createGfxDevice() : nullptr;
    if (device == nullptr)
        return false;
    SetGfxDevice(device);
    // Without player settings the colour space is left alone and the call still succeeds.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        SetActiveColorSpace(settings->GetColorSpaceForDevice());
    return true;
}
