#pragma once
// The shell's graphics device: the window and views, an OpenGL ES context of
// an API the player settings allow ("targetGlesGraphics", or --gfx), the main
// surface on the GL view, and the device of the context's API. The surface
// presents each frame (resolve, stretch, the observers' look at the frame).
//
// Sections: device choice; creation; the main surface.

#include <functional>
#include <string>

#include "Classes/iPhone_GlesSupport.h"

class GfxDevice;
class HeadlessDisplay;

// ---- Device choice ------------------------------------------------------------------------------------
// --gfx: gles2 or gles1 force that API; without it the player settings decide.
enum ShellGfxDeviceKind
{
    kShellDeviceGLES20 = 0,
    kShellDeviceGLES11 = 1,
    kShellDeviceFromPlayerSettings = 2,
};
// False for a name the player does not know; "" is the player settings' choice.
bool ParseShellGfxDeviceName(const std::string& name, ShellGfxDeviceKind& kind);
void SetShellGfxDeviceKind(ShellGfxDeviceKind kind);
// API 2 when "targetGlesGraphics" is 1, API 1 when it is 0; --gfx overrides.
bool IsGLESAPIAllowed(int api);

// ---- Creation -------------------------------------------------------------------------------------------
// The factory InitializeGfxDevice calls: null when no context or device can be made.
GfxDevice* CreateGfxDevice();
// The views, the context and the surface; the target size and the API made.
bool CreateContextAndSurface(int& width, int& height, int& api);
// Deletes the device, the surface and the context (after SetGfxDevice(nullptr)).
void DestroyShellGfxDevice();
HeadlessDisplay* GetShellDisplay();
bool IsContextReady();

// ---- The main surface -------------------------------------------------------------------------------------
GLSurfaceDesc& GetMainSurface();
// The device finishes, the buffers go; the context stays.
void DestroySurfaceInContext();
// Rebuilds the surface on the GL view at the screen manager's size.
void RebuildMainSurface();
// The frame to the screen, unless presenting is suppressed (a recreation's
// frame, an inactive application). Then the new settings reach the surface.
void PresentSurface();
// Set by the GL view when its bounds change size; the next frame recreates the surface.
bool IsSurfaceLayoutChanged();
void SetSurfaceLayoutChanged(bool changed);
// True while presents are skipped.
void SetPresentSuppressedQuery(bool (*suppressed)());
// Each presented frame: the surface with its main framebuffer finished.
void SetPresentObserver(std::function<void(const GLSurfaceDesc&)> observer);
