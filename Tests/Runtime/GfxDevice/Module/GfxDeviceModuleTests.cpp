/*
 * Checks that installing the module ties pending resolution requests to the player loop's screen
 * step, that uninstalling it unties them and empties the device slot, and that InitializeGfxDevice
 * installs what a maker function returns. Makers are plain function pointers, so a test passes its
 * device through the global gMadeDevice, which must be set before the call. The screen manager and
 * the device slot are process-wide, so the tests release or empty them before they end.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
// Any size is taken at once.
class ResizableScreen : public ScreenManager
{
public:
    bool SetResolutionImmediate(int width, int height, bool, int) override
    {
        SetCurrentResolution(width, height);
        return true;
    }
};

ScreenManager* MakeScreen() { return new ResizableScreen(); }

NullGfxDevice* gMadeDevice = nullptr;
GfxDevice* MakeDevice() { return gMadeDevice; }
GfxDevice* MakeNoDevice() { return nullptr; }
} // namespace

TEST(GfxDeviceModule, TheLoopsScreenStepAppliesPendingRequestsOnlyWhileInstalled)
{
    InitScreenManager(&MakeScreen);
    ScreenManager& screen = GetScreenManager();
    screen.SetCurrentResolution(640, 480);

    kGfxDeviceModule.install();
    screen.RequestResolution(320, 240, false, 60);
    // RequestResolution only records the wish; the size changes from 640 x 480 when the hook runs.
    RunPlayerLoopHook(kHookScreenManagerUpdate);
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_EQ(screen.GetHeight(), 240);

    kGfxDeviceModule.uninstall();
    screen.RequestResolution(800, 600, false, 60);
    RunPlayerLoopHook(kHookScreenManagerUpdate);
    EXPECT_EQ(screen.GetWidth(), 320) << "uninstalled: the step does nothing";
    ReleaseScreenManager();
}

TEST(GfxDeviceModule, InitializingTheDeviceInstallsWhatTheShellMade)
{
    // A maker that returns null makes the call fail and leaves the slot empty.
    EXPECT_FALSE(InitializeGfxDevice(&MakeNoDevice));
    EXPECT_FALSE(IsGfxDevice());
    NullGfxDevice device;
    gMadeDevice = &device;
    EXPECT_TRUE(InitializeGfxDevice(&MakeDevice));
    EXPECT_EQ(&GetGfxDevice(), &device);
    EXPECT_EQ(GetUncheckedGfxDevice(), &device);
    EXPECT_EQ(&GetRealGfxDevice(), &device);
    SetGfxDevice(nullptr);
}

TEST(GfxDeviceModule, UninstallingTheModuleLeavesTheIdleDeviceInTheSlot)
{
    NullGfxDevice device;
    gMadeDevice = &device;
    kGfxDeviceModule.install();
    ASSERT_TRUE(InitializeGfxDevice(&MakeDevice));
    kGfxDeviceModule.uninstall();
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_EQ(GetUncheckedGfxDevice(), nullptr);
    EXPECT_NE(&GetGfxDevice(), &device);
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererNull);
    gMadeDevice = nullptr;
}
