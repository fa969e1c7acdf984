/*
 * Checks how the graphics module ties a screen manager and a device into the engine's global
 * hooks. Installing the module registers a factory; the create hook then runs it, after which the
 * player loop's size query and the cursor service reach the new screen. The delete hook undoes
 * this. Device setup goes through a plain function pointer in the same way. All of it is
 * process-wide state, so each test clears what it set.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
class TestScreen : public ScreenManager
{
public:
    void SetCursorInsideWindow(bool inside) override { cursorInside = inside; }
    void SetCursorLock(bool locked) override { cursorLocked = locked; }
    // Both flags start true, so finding them false proves that the cursor service called the
    // overrides.
    bool cursorInside = true;
    bool cursorLocked = true;
};

ScreenManager* MakeTestScreen() { return new TestScreen(); }

// The factory is a plain function pointer and cannot capture, so the test passes its device
// through this global.
NullGfxDevice* gMadeDevice = nullptr;
GfxDevice* MakeDevice() { return gMadeDevice; }
GfxDevice* MakeNoDevice() { return nullptr; }
} // namespace

TEST(GfxDeviceModule, TheEngineHooksMakeAndDeleteTheScreenManager)
{
    InstallGfxDeviceModule({&MakeTestScreen, nullptr});
    RunEngineHook(kEngineCreateScreenManager);
    TestScreen* screen = dynamic_cast<TestScreen*>(GetScreenManagerPtr());
    ASSERT_NE(screen, nullptr);
    screen->SetCurrentResolution(640, 480);

    int width = 0;
    int height = 0;
    ASSERT_NE(GetPlayerLoopQueries().getScreenSize, nullptr);
    EXPECT_TRUE(GetPlayerLoopQueries().getScreenSize(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // Pause and quit: the cursor has left the window and may not be locked.
    ASSERT_NE(GetPlayerServices().cursorLeftWindow, nullptr);
    GetPlayerServices().cursorLeftWindow();
    EXPECT_FALSE(screen->cursorInside);
    EXPECT_FALSE(screen->cursorLocked);
    EXPECT_FALSE(screen->GetAllowCursorLock());

    RunEngineHook(kEngineDeleteScreenManager);
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    EXPECT_FALSE(GetPlayerLoopQueries().getScreenSize(width, height)) << "no screen: no size";
    SetPlayerServices(nullptr);
    SetPlayerLoopQueries(nullptr);
}

TEST(GfxDeviceModule, InitializingTheDeviceInstallsWhatTheShellMade)
{
    EXPECT_FALSE(InitializeGfxDevice(&MakeNoDevice));
    EXPECT_FALSE(IsGfxDevice());
    NullGfxDevice device;
    gMadeDevice = &device;
    EXPECT_TRUE(InitializeGfxDevice(&MakeDevice));
    EXPECT_EQ(&GetGfxDevice(), &device);
    EXPECT_EQ(GetUncheckedGfxDevice(), &device);
    EXPECT_EQ(&GetRealGfxDevice(), &device);
    // The device lives on this test's stack, so the global pointer must be cleared before it goes
    // out of scope.
    SetGfxDevice(nullptr);
}
