#pragma once
// The Linux shell's graphics device: the headless display at the screen's
// size (the player settings' default width and height) and the OpenGL ES
// device on its context.

#include <string>

class GfxDevice;
class HeadlessDisplay;

// Device names of --gfx; without one, OpenGL ES 2.0, or ES 1.1 when no ES
// 2.0 context can be made.
enum ShellGfxDeviceKind
{
    kShellDeviceGLES20 = 0,
    kShellDeviceGLES11 = 1,
    kShellDeviceGLES20OrGLES11 = 2,
};
// False for a name the player does not know; "" is the default kind.
bool ParseShellGfxDeviceName(const std::string& name, ShellGfxDeviceKind& kind);
void SetShellGfxDeviceKind(ShellGfxDeviceKind kind);

// The factory InitializeGfxDevice calls: null when no context or device can be made.
GfxDevice* CreateGfxDevice();
// Deletes the device and closes the display (after SetGfxDevice(nullptr)).
void DestroyShellGfxDevice();
// The display of the device made (null before).
HeadlessDisplay* GetShellDisplay();
