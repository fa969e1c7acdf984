// Sections: device choice; the main surface on the display; creation; the
// main surface.
#include "Classes/CreateGfxDevice.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>

#include "Classes/GLSurfaceFunctions.h"
#include "Classes/LowerResBlit.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- Device choice ------------------------------------------------------------------------------------
struct DeviceName
{
    const char* name;
    ShellGfxDeviceKind kind;
};
// Names are matched whole and case-sensitively by ParseShellGfxDeviceName, so a new --gfx value
// needs only a row here.
const DeviceName kDeviceNames[] = {
    {"", kShellDeviceFromPlayerSettings},
    {"gles2", kShellDeviceGLES20},
    {"gles1", kShellDeviceGLES11},
};

// The APIs in the order contexts are tried, with the request that makes each.
struct ContextAttempt
{
    int api;
    GfxDisplay::ContextRequest request;
};
// CreateContextAndSurface takes the first entry that is allowed and yields a context.
// IsGLESAPIAllowed passes at most one API, so a failed ES 2 request does not fall back to ES 1.
const ContextAttempt kContextAttempts[] = {
    {2, GfxDisplay::kRequestGLES20},
    {1, GfxDisplay::kRequestGLES11},
};

// Read when a context is made, so a change takes effect at the next CreateGfxDevice and leaves a
// live context as it is.
ShellGfxDeviceKind gKind = kShellDeviceFromPlayerSettings;
HeadlessDisplay* gDisplay = nullptr;
GfxDevice* gDevice = nullptr;
int gDeviceAPI = 0;
// The three function tables have static storage because the Set...Functions calls are given their
// addresses, which must stay valid until DestroyShellGfxDevice passes null.
GLES20Functions gFunctionsGLES20;
GLESFunctions gFunctionsGLES;
GLSurfaceFunctions gSurfaceFunctions;
GLSurfaceDesc gSurface;
bool gContextReady = false;
bool gSurfaceLayoutChanged = false;
bool (*gPresentSuppressed)() = nullptr;
std::function<void(const GLSurfaceDesc&)> gPresentObserver;

float GetPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it can't tell, which gives 0 MB here. The product is taken in double
    // because bytes can overflow a 32-bit long: 262144 pages of 4096 bytes come to 1024 MB.
    return pages > 0 && pageSize > 0 ? float(double(pages) * double(pageSize) / (1024.0 * 1024.0)) : 0.0f;
}

// Both devices keep their own record of the screen's framebuffer.
void DefaultFramebufferChanged(std::uint32_t framebuffer)
{
    // The ES 2 record is set whether or not a device exists. The ES 1 record lives in the device,
    // so the cast below is valid only once gDeviceAPI says which class gDevice is.
    SetDefaultFramebufferGLES20(GLint(framebuffer));
    if (gDevice != nullptr && gDeviceAPI == 1)
        static_cast<GfxDeviceGLES*>(gDevice)->SetMainFramebuffer(GLint(framebuffer));
}

// ---- The main surface on the display -------------------------------------------------------------------
class ShellSurface : public DisplaySurface
{
public:
    void Present() override { PresentSurface(); }
    int GetWidth() const override { return int(gSurface.targetWidth); }
    int GetHeight() const override { return int(gSurface.targetHeight); }
    // The :: matters: without it the name finds this member again and the call recurses without
    // end.
    std::uint32_t GetDefaultFramebuffer() const override { return ::GetDefaultFramebuffer(); }
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32) override
    {
        return ReadSurfacePixels(gSurface, x, y, width, height, rgba32);
    }
    bool NeedsMSAAResolveInto(std::uint32_t framebuffer) override
    {
        return ::NeedsMSAAResolveInto(gSurface, framebuffer);
    }
    bool ResolveMSAAFramebufferInto(std::uint32_t framebuffer, std::uint32_t colorTexture,
                                    std::uint32_t colorRenderbuffer, std::uint32_t depthTexture,
                                    std::uint32_t depthRenderbuffer) override
    {
        return ::ResolveMSAAFramebufferInto(gSurface, framebuffer, colorTexture, colorRenderbuffer, depthTexture,
                                            depthRenderbuffer);
    }
};
// Holds no state of its own and reads gSurface at each call, so a rebuilt surface needs no new
// SetSurface on the display.
ShellSurface gShellSurface;

bool SettingUse32BitDisplayBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the surface is 32-bit.
    return settings == nullptr || settings->use32BitDisplayBuffer;
}

void SetScreenSize(int width, int height)
{
    // A dynamic_cast of null is null, so a missing screen manager falls through to the second test
    // and nothing is set.
    if (ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr()))
        screen->SetNativeResolution(width, height);
    else if (ScreenManager* other = GetScreenManagerPtr())
        other->SetCurrentResolution(width, height);
}
} // namespace

// ---- Device choice ------------------------------------------------------------------------------------
bool ParseShellGfxDeviceName(const std::string& name, ShellGfxDeviceKind& kind)
{
    for (const DeviceName& entry : kDeviceNames)
        if (name == entry.name)
        {
            kind = entry.kind;
            return true;
        }
    // An unknown name leaves kind as the caller had it.
    return false;
}

void SetShellGfxDeviceKind(ShellGfxDeviceKind kind) { gKind = kind; }

bool IsGLESAPIAllowed(int api)
{
    if (gKind == kShellDeviceGLES20)
        return api == 2;
    if (gKind == kShellDeviceGLES11)
        return api == 1;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the target is 1, which allows API 2. A target other than 0 or 1
    // allows neither API, and creation then fails.
    const int target = settings != nullptr ? settings->targetGlesGraphics : 1;
    return (api == 2 && target == 1) || (api == 1 && target == 0);
}

// ---- Creation -------------------------------------------------------------------------------------------
bool CreateContextAndSurface(int& width, int& height, int& api)
{
    if (GetMainScreenBounds().width <= 0.0f)
    {
        // No --screen: the player settings' default size is the screen.
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        if (settings != nullptr)
            SetMainScreenSize(settings->defaultScreenWidth, settings->defaultScreenHeight);
    }
    CreateWindowAndViews([] { SetSurfaceLayoutChanged(true); });

    // CreateGfxDevice arrives here with no display, since it destroys everything first. A direct
    // caller that already has one keeps its context.
    if (gDisplay == nullptr)
    {
        gDisplay = new HeadlessDisplay();
        bool made = false;
        for (const ContextAttempt& attempt : kContextAttempts)
            if (IsGLESAPIAllowed(attempt.api) && gDisplay->CreateSurfacelessContext(attempt.request) != GfxDisplay::kNoContext)
            {
                made = true;
                break;
            }
        if (!made)
        {
            // Both failure paths reset gDisplay to null, which other functions test before using
            // it. The window and views stay until DestroyShellGfxDevice, which CreateGfxDevice
            // calls after a false.
            delete gDisplay;
            gDisplay = nullptr;
            return false;
        }
    }
    if (!gDisplay->MakeCurrent() || !MakeRealGLSurfaceFunctions(*gDisplay, gSurfaceFunctions))
    {
        delete gDisplay;
        gDisplay = nullptr;
        return false;
    }
    SetGLSurfaceFunctions(&gSurfaceFunctions);
    // Set before CreateSurface, so that a default framebuffer changed while the surface is built
    // is passed on too.
    SetDefaultFramebufferHandler(&DefaultFramebufferChanged);

    gSurface = GLSurfaceDesc();
    gSurface.use32bitColor = SettingUse32BitDisplayBuffer();
    gSurface.colorFormat = gSurface.use32bitColor ? kSurfaceColorRGBA8 : kSurfaceColorRGB565;
    gSurface.depthFormat = kSurfaceDepth16;
    // Without multisample framebuffers the sample count is 0, whatever the settings want.
    gSurface.samples = HasFramebufferMultisample() ? GetDesiredMSAASampleCount() : 0;
    gSurface.layer = GetGLView();
    // No target size is set beforehand, unlike in RebuildMainSurface. The viewport and the size
    // returned to the caller are read from gSurface afterwards.
    CreateSurface(*GetGLView(), gSurface);

    glViewport(0, 0, GLsizei(gSurface.targetWidth), GLsizei(gSurface.targetHeight));
    gDisplay->SetSurface(&gShellSurface);
    width = int(gSurface.targetWidth);
    height = int(gSurface.targetHeight);
    api = gDisplay->GetAPI();
    gContextReady = true;
    return true;
}

GfxDevice* CreateGfxDevice()
{
    // Whatever an earlier call made goes first, so a device pointer kept from that call is dead
    // from here on.
    DestroyShellGfxDevice();
    int width = 0, height = 0, api = 0;
    if (!CreateContextAndSurface(width, height, api))
    {
        DestroyShellGfxDevice();
        return nullptr;
    }
    // The screen manager and the render manager get the size the surface came out with, before the
    // device is made.
    SetScreenSize(width, height);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
    switch (api)
    {
    case GfxDisplay::kContextGLES20:
        gFunctionsGLES20 = MakeRealGLES20Functions(gDisplay);
        // The table is installed before the factory runs, so GL calls made while the device is
        // being created find it. The ES 1 case keeps the same order.
        SetGLES20Functions(&gFunctionsGLES20);
        gDevice = CreateGfxDeviceGLES20(*gDisplay, GetPhysicalMemoryMB());
        break;
    case GfxDisplay::kContextGLES11:
        gFunctionsGLES = MakeRealGLESFunctions(gDisplay);
        SetGLESFunctions(&gFunctionsGLES);
        gDevice = CreateGfxDeviceGLES(*gDisplay, GetPhysicalMemoryMB());
        break;
    default:
        // A context of another API leaves gDevice null, and the check below undoes the whole
        // creation.
        break;
    }
    if (gDevice == nullptr)
    {
        DestroyShellGfxDevice();
        return nullptr;
    }
    // Must come before DefaultFramebufferChanged, which looks at gDeviceAPI to decide whether the
    // device itself has to be told.
    gDeviceAPI = api;
    // The device learns where the screen is now, and at every later change.
    DefaultFramebufferChanged(GetDefaultFramebuffer());
    return gDevice;
}

void DestroyShellGfxDevice()
{
    // Teardown runs from the user to the used: device, surface buffers, function tables, then the
    // context. It also works when little or nothing was made, as after a failed creation, because
    // each step accepts null or blank state.
    delete gDevice;
    gDevice = nullptr;
    gDeviceAPI = 0;
    // Buffer names belong to a context, so they can be deleted only while it is current and before
    // the display goes.
    if (gDisplay != nullptr && gDisplay->MakeCurrent())
        DestroySurfaceBuffers(gSurface);
    gSurface = GLSurfaceDesc();
    // Unhooked before the framebuffer is reset to 0, so the reset does not run
    // DefaultFramebufferChanged.
    SetDefaultFramebufferHandler(nullptr);
    SetDefaultFramebuffer(0);
    SetGLSurfaceFunctions(nullptr);
    SetGLES20Functions(nullptr);
    SetGLESFunctions(nullptr);
    delete gDisplay;
    gDisplay = nullptr;
    gContextReady = false;
    ReleaseWindowAndViews();
    // Cleared after the views are released, so a layout change they reported does not carry over
    // into the next creation.
    SetSurfaceLayoutChanged(false);
}

HeadlessDisplay* GetShellDisplay() { return gDisplay; }
bool IsContextReady() { return gContextReady; }

// ---- The main surface -------------------------------------------------------------------------------------
GLSurfaceDesc& GetMainSurface() { return gSurface; }

void DestroySurfaceInContext()
{
    if (gDisplay == nullptr || !gDisplay->MakeCurrent())
        return;
    // The device finishes while the buffers still exist, so no pending drawing is left that refers
    // to deleted ones.
    if (gDevice != nullptr)
        gDevice->FinishRendering();
    DestroySurfaceBuffers(gSurface);
}

void RebuildMainSurface()
{
    // Needs a finished CreateContextAndSurface and a living GL view; otherwise the surface is left
    // untouched.
    if (!gContextReady || GetGLView() == nullptr)
        return;
    DestroySurfaceInContext();
    const ScreenManager* screen = GetScreenManagerPtr();
    // Clamped before the cast, since a width of -1 would turn into 4294967295. Only the size
    // changes here; color format, depth format and samples stay in gSurface for CreateSurface.
    gSurface.targetWidth = screen != nullptr ? std::uint32_t(std::max(screen->GetWidth(), 0)) : 0;
    gSurface.targetHeight = screen != nullptr ? std::uint32_t(std::max(screen->GetHeight(), 0)) : 0;
    CreateSurface(*GetGLView(), gSurface);
}

void PresentSurface()
{
    // A suppressed frame skips everything below: the screenshot step, the observer and the surface
    // update.
    if (gPresentSuppressed != nullptr && gPresentSuppressed())
        return;
    if (gDisplay == nullptr || !gDisplay->MakeCurrent())
        return;
    static const PresentScreenshotStep kScreenshot = {&IsScreenshotQueued, &UpdateCaptureScreenshot};
    // Runs before the observer, which is promised a finished main framebuffer. The low-resolution
    // stretch and the queued screenshot are handed in as functions.
    PreparePresent(gSurface, &LowerResBlit, &kScreenshot);
    if (gSurface.colorRenderbuffer == 0)
        PrintfConsole("failed to present renderbuffer (%s:%i)\n", __FILE__, __LINE__);
    else
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, gSurface.colorRenderbuffer);
    // A lost frame reaches the observers too: a capture of it then fails
    // instead of the frame silently missing from the run.
    if (gPresentObserver)
        gPresentObserver(gSurface);
    // A lost frame has nothing to flush, but the update below still runs for it.
    if (gSurface.colorRenderbuffer != 0)
        SurfaceGL().Flush();
    const ScreenManager* screen = GetScreenManagerPtr();
    // Comes after the flush, so a changed size, color depth or sample count applies from the next
    // frame and not to the one just shown. Without a screen manager the size passed is 0 by 0.
    UpdateSurfaceAfterPresent(gSurface, SettingUse32BitDisplayBuffer(), screen != nullptr ? screen->GetWidth() : 0,
                              screen != nullptr ? screen->GetHeight() : 0, GetDesiredMSAASampleCount());
}

bool IsSurfaceLayoutChanged() { return gSurfaceLayoutChanged; }
void SetSurfaceLayoutChanged(bool changed) { gSurfaceLayoutChanged = changed; }

// Null removes the query, and presents are then no longer held back.
void SetPresentSuppressedQuery(bool (*suppressed)()) { gPresentSuppressed = suppressed; }

// Holds one observer: a new one replaces the last, and an empty function turns observing off.
void SetPresentObserver(std::function<void(const GLSurfaceDesc&)> observer) { gPresentObserver = std::move(observer); }
