/*
 * Builds the headless display and the OpenGL ES device on top of it, and keeps both in file-wide
 * variables, so one pair exists at a time. The chosen kind is turned into a context request, but
 * the context the display really returns decides which device is built. Creation tears down the
 * previous pair first.
 */
#include "PlatformDependent/Linux/CreateGfxDevice.h"

#include <unistd.h>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
struct DeviceName
{
    const char* name;
    ShellGfxDeviceKind kind;
    GfxDisplay::ContextRequest request;
};
// Searched by name when parsing and by kind when a context is requested, so a name or kind must
// not appear twice: the first match wins.
const DeviceName kDeviceNames[] = {
    {"", kShellDeviceGLES20OrGLES11, GfxDisplay::kRequestGLES20OrGLES11},
    {"gles2", kShellDeviceGLES20, GfxDisplay::kRequestGLES20},
    {"gles1", kShellDeviceGLES11, GfxDisplay::kRequestGLES11},
};

ShellGfxDeviceKind gKind = kShellDeviceGLES20OrGLES11;
HeadlessDisplay* gDisplay = nullptr;
GfxDevice* gDevice = nullptr;
// The graphics layers are given the addresses of these two tables, so they must outlive the call
// that fills them.
GLES20Functions gFunctionsGLES20;
GLESFunctions gFunctionsGLES;

GfxDisplay::ContextRequest RequestOfKind(ShellGfxDeviceKind kind)
{
    for (const DeviceName& entry : kDeviceNames)
        if (entry.kind == kind)
            return entry.request;
    return GfxDisplay::kRequestGLES20OrGLES11;
}

float GetPhysicalMemoryMB()
{
    // sysconf returns -1 on failure, which ends as 0 MB. The product is taken in doubles so that
    // it cannot overflow a long: 2097152 pages of 4096 bytes give 8192 MB.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? float(double(pages) * double(pageSize) / (1024.0 * 1024.0)) : 0.0f;
}
} // namespace

bool ParseShellGfxDeviceName(const std::string& name, ShellGfxDeviceKind& kind)
{
    for (const DeviceName& entry : kDeviceNames)
        if (name == entry.name)
        {
            // Written on a match only; for an unknown name the caller's value stays as it was.
            kind = entry.kind;
            return true;
        }
    return false;
}

// Takes effect at the next CreateGfxDevice; a device already made is not changed.
void SetShellGfxDeviceKind(ShellGfxDeviceKind kind) { gKind = kind; }

GfxDevice* CreateGfxDevice()
{
    DestroyShellGfxDevice();
    SetHeadlessSurfaceFromPlayerSettings();
    int width = 640;
    int height = 480;
    // Both sides must be positive, or neither is used: a screen of 1024 by 0 still gives 640 by
    // 480.
    if (ScreenManager* screen = GetScreenManagerPtr())
        if (screen->GetWidth() > 0 && screen->GetHeight() > 0)
        {
            width = screen->GetWidth();
            height = screen->GetHeight();
        }
    gDisplay = new HeadlessDisplay();
    switch (gDisplay->CreateContext(width, height, RequestOfKind(gKind)))
    {
    case GfxDisplay::kContextGLES20:
        gFunctionsGLES20 = MakeRealGLES20Functions(gDisplay);
        SetGLES20Functions(&gFunctionsGLES20);
        gDevice = CreateGfxDeviceGLES20(*gDisplay, GetPhysicalMemoryMB());
        // The shell made the main framebuffer: the device returns to it from render textures.
        SetDefaultFramebufferGLES20(GLint(gDisplay->GetDefaultFramebuffer()));
        return gDevice;
    case GfxDisplay::kContextGLES11:
        gFunctionsGLES = MakeRealGLESFunctions(gDisplay);
        SetGLESFunctions(&gFunctionsGLES);
        gDevice = CreateGfxDeviceGLES(*gDisplay, GetPhysicalMemoryMB());
        return gDevice;
    default:
        // The display object exists even though its context failed; this deletes it, so that
        // GetShellDisplay returns null again.
        DestroyShellGfxDevice();
        return nullptr;
    }
}

void DestroyShellGfxDevice()
{
    // The device was built on a reference to the display, so it goes first. Null pointers are fine
    // here, which lets this run before anything was made.
    delete gDevice;
    gDevice = nullptr;
    SetGLES20Functions(nullptr);
    SetGLESFunctions(nullptr);
    delete gDisplay;
    gDisplay = nullptr;
}

HeadlessDisplay* GetShellDisplay() { return gDisplay; }
