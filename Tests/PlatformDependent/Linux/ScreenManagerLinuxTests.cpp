/*
 * Checks the headless Linux screen on its own and then through the application shell, along with
 * the shell's reading of preferences. The screen manager under test in the later cases is held
 * process-wide, so a case that installs one also releases it before it ends. The user defaults are
 * shared in the same way, so the keys set for a case are deleted at its end.
 */
#include <gtest/gtest.h>

#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"

TEST(ScreenManagerLinux, TheHeadlessSurfaceTakesAnySize)
{
    ScreenManagerLinux screen;
    screen.SetNativeResolution(640, 480);
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 480);

    screen.RequestResolution(1280, 720, true, 30);
    screen.ApplyPendingRequests();
    EXPECT_EQ(screen.GetWidth(), 1280);
    EXPECT_EQ(screen.GetHeight(), 720);
    EXPECT_EQ(screen.GetNativeWidth(), 640) << "the native size stays";
    const ScreenResolution current = screen.GetCurrentResolution();
    // The rate is compared with the class's constant, not with the 30 passed in the request.
    EXPECT_EQ(current.refreshRate, ScreenManagerLinux::kRefreshRate);
    EXPECT_EQ(current.width, 1280);
}

TEST(ScreenManagerLinux, WithoutPlayerSettingsTheSurfaceSizeIsLeftAlone)
{
    InitScreenManager(&CreateScreenManagerLinux);
    SetHeadlessSurfaceFromPlayerSettings();
    EXPECT_EQ(GetScreenManager().GetWidth(), 0);
    ReleaseScreenManager();
}

// What the engine asks of the shell about its screen, through the shell's interface.
TEST(LinuxApplicationShell, MakesTheHeadlessScreenAnswersItsSizeAndHearsTheCursorLeave)
{
    LinuxApplicationShell shell;
    int width = -1;
    int height = -1;
    EXPECT_FALSE(shell.GetScreenSize(width, height)) << "no screen: no size";

    shell.CreateScreenManager();
    // The cast proves that the shell installed the Linux kind; the assertion after it stops the
    // test before a null is used.
    ScreenManagerLinux* screen = dynamic_cast<ScreenManagerLinux*>(GetScreenManagerPtr());
    ASSERT_NE(screen, nullptr);
    screen->SetNativeResolution(640, 480);
    EXPECT_TRUE(shell.GetScreenSize(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // Locking is allowed first, so the false read below can only come from the cursor leaving.
    screen->SetAllowCursorLock(true);
    shell.CursorLeftWindow();
    EXPECT_FALSE(screen->GetAllowCursorLock()) << "pause and quit forbid cursor locking";

    shell.DeleteScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
}

// Scripts read the process's user defaults; a key's '@' reads as '_', and a
// number is no string.
TEST(LinuxApplicationShell, PreferencesComeFromTheUserDefaults)
{
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetString("player_name", "Giant");
    defaults.SetInt("best_score", 1200);
    LinuxApplicationShell shell;
    EXPECT_TRUE(shell.PlayerPrefsHasKey("player@name"));
    EXPECT_TRUE(shell.PlayerPrefsHasKey("best_score"));
    EXPECT_FALSE(shell.PlayerPrefsHasKey("missing"));
    EXPECT_EQ(shell.PlayerPrefsGetString("player@name", "none"), "Giant");
    // The key exists, but its value is a number, so the fallback comes back.
    EXPECT_EQ(shell.PlayerPrefsGetString("best_score", "none"), "none");
    EXPECT_EQ(shell.PlayerPrefsGetString("missing", ""), "");
    defaults.DeleteKey("player_name");
    defaults.DeleteKey("best_score");
}
