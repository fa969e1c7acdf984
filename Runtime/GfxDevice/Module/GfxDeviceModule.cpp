/*
 * Installing the module only hooks the screen manager into the player loop, while the device
 * itself enters its slot through a separate call to InitializeGfxDevice; uninstalling undoes both.
 */
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
void ApplyScreenRequests()
{
    // Without a screen manager the loop step does nothing.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ApplyPendingRequests();
}

void InstallGfxDevice()
{
    SetPlayerLoopHook(kHookScreenManagerUpdate, &ApplyScreenRequests);
}

// The device the module installed goes back to the idle one (the shell
// still owns and deletes it).
void UninstallGfxDevice()
{
    // The hook goes first, so the loop can no longer reach the screen manager through it once the
    // device is gone.
    SetPlayerLoopHook(kHookScreenManagerUpdate, nullptr);
    SetGfxDevice(nullptr);
}
} // namespace

const EngineModule kGfxDeviceModule = {"GfxDevice", nullptr, 0, &InstallGfxDevice, &UninstallGfxDevice};

bool InitializeGfxDevice(GfxDeviceFactory createGfxDevice)
{
    // A null factory and a factory that returns null end alike: false, with the device's slot
    // untouched.
    GfxDevice* device = createGfxDevice != nullptr ? createGfxDevice() : nullptr;
    if (device == nullptr)
        return false;
    SetGfxDevice(device);
    // Missing player settings are not a failure: the colour space is left alone and the result is
    // still true.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        SetActiveColorSpace(settings->GetColorSpaceForDevice());
    return true;
}
