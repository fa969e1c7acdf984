#pragma once
// Connects the graphics subsystem to the engine: the screen manager is made
// and deleted with the engine, applies its pending requests in the player
// loop's step 37, answers the loop's screen-size and cursor questions, and
// hears when the cursor leaves the window (pause, quit).
// Everything the subsystem hooks into is set here, in one place.

#include "Runtime/Graphics/ScreenManager.h"

class GfxDevice;

struct GfxDevicePlatform
{
    // Makes the platform's screen manager (null: the base class).
    ScreenManagerFactory createScreenManager;
    // Re-reads the enabled orientations when a script changes them (may be null).
    OrientationRefreshRequest refreshOrientations;
};

void InstallGfxDeviceModule(const GfxDevicePlatform& platform);

// The app shell's device creation: makes the context and the device and sets
// the screen's size; null when no device can be made.
using GfxDeviceFactory = GfxDevice* (*)();

// Creates the device through the shell, installs it and gives it the player
// settings' colour space for this device. False when no device was made.
bool InitializeGfxDevice(GfxDeviceFactory createGfxDevice);
