#pragma once
// The graphics subsystem's module: the screen manager applies its pending
// requests in the player loop's step 37. The screen manager itself is made
// and deleted by the app shell (ApplicationShell::CreateScreenManager), which
// knows the platform's subclass. Also the shell's device start-up: the
// device's slot holds what the shell made until the module is uninstalled,
// and the IdleGfxDevice otherwise.

#include "Runtime/BaseClasses/EngineModule.h"

class GfxDevice;

extern const EngineModule kGfxDeviceModule;

// The app shell's device creation: makes the context and the device and sets
// the screen's size; null when no device can be made.
using GfxDeviceFactory = GfxDevice* (*)();

// Creates the device through the shell, installs it and gives it the player
// settings' colour space for this device. False when no device was made.
bool InitializeGfxDevice(GfxDeviceFactory createGfxDevice);
