/*
 * Checks how the shell picks a graphics device and how the main surface follows the screen, using
 * GL contexts on the headless display. The device tests choose a kind, call CreateGfxDevice, and
 * read the outcome from the main surface, the shell display and the log. The device kind, screen
 * size and device capabilities are global, so a test that changes them puts them back after
 * destroying the device. A surface is resized or given samples after a present, or rebuilt when
 * its view's layout changes.
 */
#include <gtest/gtest.h>

#include "Classes/CreateGfxDevice.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Names match exactly, case included, so "GLES1" is unknown although "gles1" is not. The empty
// name is valid and leaves the choice to the player settings.
TEST(CreateGfxDevice, DeviceNames)
{
    const struct
    {
        const char* name;
        bool known;
        ShellGfxDeviceKind kind;
    } cases[] = {
        {"", true, kShellDeviceFromPlayerSettings},
        {"gles2", true, kShellDeviceGLES20},
        {"gles1", true, kShellDeviceGLES11},
        {"gles", false, kShellDeviceGLES20},
        {"GLES1", false, kShellDeviceGLES20},
    };
    for (const auto& c : cases)
    {
        // The unknown names expect this starting value, so a rejected name must not leave a
        // different kind behind.
        ShellGfxDeviceKind kind = kShellDeviceGLES20;
        EXPECT_EQ(ParseShellGfxDeviceName(c.name, kind), c.known) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

// The player settings' size takes the same range as --screen; a damaged one
// gives the settings' own default instead of a surface of no size.
TEST(CreateGfxDevice, ASettingsScreenSizeNoScreenHasGivesTheDefault)
{
    const struct
    {
        int width, height;
        bool kept;
        // Bounds are portrait: 640 x 480 is kept as 480 wide and 640 high. Sides of 1 and 8192 are
        // accepted, 0 and 8193 are not, and one bad side drops both for 768 x 1024.
        float portraitWidth, portraitHeight;
    } cases[] = {
        {640, 480, true, 480, 640},           {1, 8192, true, 1, 8192},
        {-1158510000, 480, false, 768, 1024}, {640, 0, false, 768, 1024},
        {8193, 480, false, 768, 1024},        {0, 0, false, 768, 1024},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SetMainScreenSizeFromSettings(c.width, c.height), c.kept) << c.width << " x " << c.height;
        EXPECT_EQ(GetMainScreenBounds().width, c.portraitWidth) << c.width << " x " << c.height;
        EXPECT_EQ(GetMainScreenBounds().height, c.portraitHeight) << c.width << " x " << c.height;
    }
    SetMainScreenSize(0, 0);
}

// Each kind makes its device on the headless display; without player
// settings "targetGlesGraphics" is 1, so the default kind makes the ES 2.0
// device. The surface is the portrait main screen's.
TEST(CreateGfxDevice, EachKindMakesItsDevice)
{
    const struct
    {
        ShellGfxDeviceKind kind;
        int renderer;
        GfxDisplay::ContextAPI api;
        const char* line;
    } cases[] = {
        {kShellDeviceGLES11, kGfxRendererOpenGLES, GfxDisplay::kContextGLES11, "Creating OpenGLES1.x graphics device"},
        {kShellDeviceGLES20, kGfxRendererOpenGLES20, GfxDisplay::kContextGLES20, "Creating OpenGLES2.0 graphics device"},
        {kShellDeviceFromPlayerSettings, kGfxRendererOpenGLES20, GfxDisplay::kContextGLES20,
         "Creating OpenGLES2.0 graphics device"},
    };
    // A landscape size on purpose: the surface and display checks below expect it turned to 480 x
    // 640.
    SetMainScreenSize(640, 480);
    for (const auto& c : cases)
    {
        // A new capture for each case, since two cases expect the same line and an earlier one
        // could otherwise satisfy the search.
        LogCapture log;
        SetShellGfxDeviceKind(c.kind);
        GfxDevice* device = CreateGfxDevice();
        ASSERT_NE(device, nullptr) << c.line;
        EXPECT_EQ(device->GetRenderer(), c.renderer);
        ASSERT_NE(GetShellDisplay(), nullptr);
        EXPECT_EQ(GetShellDisplay()->GetAPI(), c.api);
        EXPECT_EQ(GetShellDisplay()->GetWidth(), 480);
        EXPECT_EQ(GetShellDisplay()->GetHeight(), 640);
        EXPECT_EQ(GetMainSurface().surfaceWidth, 480u);
        EXPECT_NE(GetMainSurface().colorRenderbuffer, 0u);
        EXPECT_EQ(GetShellDisplay()->GetDefaultFramebuffer(), GetMainSurface().framebuffer)
            << "no target, no multisampling: the main framebuffer is the screen";
        EXPECT_NE(log.Console().find(c.line), std::string::npos);
        DestroyShellGfxDevice();
        EXPECT_EQ(GetShellDisplay(), nullptr);
        // Capabilities outlive the device, so they are cleared before the next kind is created.
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    SetShellGfxDeviceKind(kShellDeviceFromPlayerSettings);
    SetMainScreenSize(0, 0);
}
} // namespace

namespace
{
// Mesa has no "GL_APPLE_framebuffer_multisample": its ES 3.2 context's core
// calls stand in, which an ES 1.1 context never has.
TEST(CreateGfxDevice, MultisamplingOnlyOnTheES3Context)
{
    const struct
    {
        ShellGfxDeviceKind kind;
        bool multisample;
    } cases[] = {{kShellDeviceGLES20, true}, {kShellDeviceGLES11, false}};
    SetMainScreenSize(320, 480);
    for (const auto& c : cases)
    {
        SetShellGfxDeviceKind(c.kind);
        ASSERT_NE(CreateGfxDevice(), nullptr);
        ProbeGLExtensions();
        EXPECT_EQ(HasFramebufferMultisample(), c.multisample) << c.kind;
        GLSurfaceDesc& surface = GetMainSurface();
        // Asks for 4 samples on both contexts. Without multisample support the request falls back
        // to 0 samples and no extra framebuffer, and drawing stays on the plain one.
        UpdateSurfaceAfterPresent(surface, true, 320, 480, 4);
        EXPECT_EQ(surface.samples, c.multisample ? 4 : 0);
        EXPECT_EQ(surface.msaaFramebuffer != 0, c.multisample);
        EXPECT_EQ(GetShellDisplay()->GetDefaultFramebuffer(),
                  c.multisample ? surface.msaaFramebuffer : surface.framebuffer);
        LogCapture log;
        // Presents once with the multisampled framebuffer as the default and once without; neither
        // may log a GL error.
        PresentSurface();
        EXPECT_EQ(log.Console().find("OpenGLES error"), std::string::npos) << log.Console();
        DestroyShellGfxDevice();
        // Clears the extension state after the probe, so the next context does not start with this
        // one's.
        SetGLSurfaceExtensions(false, false);
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    SetShellGfxDeviceKind(kShellDeviceFromPlayerSettings);
    SetMainScreenSize(0, 0);
}

// A surface with no storage (here a view of no size) says so; once the view
// has a size the rebuild gives it buffers.
TEST(CreateGfxDevice, ASurfaceWithoutStorageIsBuiltAgainLater)
{
    SetShellGfxDeviceKind(kShellDeviceGLES20);
    // The failure is logged while the device is created, so the capture has to start before that.
    // No screen size is set here: one left by another test would give the surface storage and the
    // message would not come.
    LogCapture log;
    // Missing storage does not fail the creation; the device exists with a colour renderbuffer of
    // 0.
    ASSERT_NE(CreateGfxDevice(), nullptr);
    EXPECT_NE(log.Console().find("FAILED allocating render buffer storage from gles context"), std::string::npos);
    EXPECT_EQ(GetMainSurface().colorRenderbuffer, 0u);
    ASSERT_NE(GetGLView(), nullptr);
    // Giving the view a size only marks the layout as changed; the buffers come from the rebuild.
    // The view's size is used as it is, 64 wide and 32 high, without a turn to portrait.
    GetGLView()->SetBounds(ViewRect{0.0f, 0.0f, 64.0f, 32.0f});
    EXPECT_TRUE(IsSurfaceLayoutChanged());
    RebuildMainSurface();
    EXPECT_NE(GetMainSurface().colorRenderbuffer, 0u);
    EXPECT_EQ(GetMainSurface().surfaceWidth, 64u);
    EXPECT_EQ(GetMainSurface().surfaceHeight, 32u);
    DestroyShellGfxDevice();
    // Once the device is destroyed no layout change is reported, although the view still has its
    // size.
    EXPECT_FALSE(IsSurfaceLayoutChanged());
    GetDeviceCapabilities() = DeviceCapabilities();
    SetShellGfxDeviceKind(kShellDeviceFromPlayerSettings);
}
} // namespace

namespace
{
// A new screen size reaches the surface only after the next present: the
// frame in flight is drawn and shown at the old size, the next one at the new.
TEST(CreateGfxDevice, ANewScreenSizeReachesTheSurfaceAfterThePresent)
{
    // The screen manager is set up before the device, so the width read below is the one the
    // surface brought.
    InitScreenManager(&CreateScreenManagerIPhone);
    SetMainScreenSize(320, 480);
    SetShellGfxDeviceKind(kShellDeviceGLES20);
    ASSERT_NE(CreateGfxDevice(), nullptr);
    ScreenManager& screen = *GetScreenManagerPtr();
    EXPECT_EQ(screen.GetWidth(), 320) << "the surface's size is the screen's native one";
    // Neither 240 nor 360 is a power of two, so the capability is switched on by hand before that
    // size is requested.
    GetDeviceCapabilities().hasNPOTRenderTextures = true;
    ASSERT_TRUE(screen.SetResolutionImmediate(240, 360, true, 60));
    // A reference, not a copy: the checks after the present read the same surface and see its new
    // values.
    const GLSurfaceDesc& surface = GetMainSurface();
    EXPECT_EQ(surface.targetWidth, 320u) << "not before the present";
    EXPECT_EQ(surface.targetFramebuffer, 0u);
    EXPECT_EQ(GetShellDisplay()->GetDefaultFramebuffer(), surface.framebuffer);

    LogCapture log;
    PresentSurface();
    // The target is now smaller than the surface: the engine draws 240 x 360 into a framebuffer of
    // its own, which becomes the default, while the surface stays 320 wide.
    EXPECT_EQ(surface.targetWidth, 240u);
    EXPECT_EQ(surface.targetHeight, 360u);
    EXPECT_EQ(surface.surfaceWidth, 320u) << "the layer keeps its size";
    ASSERT_NE(surface.targetFramebuffer, 0u);
    EXPECT_EQ(GetShellDisplay()->GetDefaultFramebuffer(), surface.targetFramebuffer);
    EXPECT_EQ(GetShellDisplay()->GetWidth(), 240) << "the engine draws at the new size";
    EXPECT_EQ(log.Console().find("OpenGLES error"), std::string::npos) << log.Console();

    DestroyShellGfxDevice();
    ReleaseScreenManager();
    GetDeviceCapabilities() = DeviceCapabilities();
    SetShellGfxDeviceKind(kShellDeviceFromPlayerSettings);
    SetMainScreenSize(0, 0);
}
} // namespace
