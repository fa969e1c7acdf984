#include "PlatformDependent/Linux/CreateGfxDevice.h"

#include <unistd.h>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
struct DeviceName
{
    const char* name;
    ShellGfxDeviceKind kind;
};
const DeviceName kDeviceNames[] = {{"gles2", kShellDeviceGLES20}};

ShellGfxDeviceKind gKind = kShellDeviceGLES20;
HeadlessDisplay* gDisplay = nullptr;
GfxDevice* gDevice = nullptr;
GLES20Functions gFunctions;

float GetPhysicalMemoryMB()
{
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
            kind = entry.kind;
            return true;
        }
    return false;
}

void SetShellGfxDeviceKind(ShellGfxDeviceKind kind) { gKind = kind; }

GfxDevice* CreateGfxDevice()
{
    DestroyShellGfxDevice();
    SetHeadlessSurfaceFromPlayerSettings();
    int width = 640;
    int height = 480;
    if (ScreenManager* screen = GetScreenManagerPtr())
        if (screen->GetWidth() > 0 && screen->GetHeight() > 0)
        {
            width = screen->GetWidth();
            height = screen->GetHeight();
        }
    gDisplay = new HeadlessDisplay();
    // The ES 1.1 device is not built: no fallback to its context.
    if (gKind != kShellDeviceGLES20 || gDisplay->CreateContext(width, height, false) != GfxDisplay::kContextGLES20)
    {
        DestroyShellGfxDevice();
        return nullptr;
    }
    gFunctions = MakeRealGLES20Functions(gDisplay);
    SetGLES20Functions(&gFunctions);
    gDevice = CreateGfxDeviceGLES20(*gDisplay, GetPhysicalMemoryMB());
    // The shell made the main framebuffer: the device returns to it from render textures.
    SetDefaultFramebufferGLES20(GLint(gDisplay->GetDefaultFramebuffer()));
    return gDevice;
}

void DestroyShellGfxDevice()
{
    delete gDevice;
    gDevice = nullptr;
    SetGLES20Functions(nullptr);
    delete gDisplay;
    gDisplay = nullptr;
}

HeadlessDisplay* GetShellDisplay() { return gDisplay; }
