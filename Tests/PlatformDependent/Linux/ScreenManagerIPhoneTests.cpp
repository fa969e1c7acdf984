#include <gtest/gtest.h>

#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The capabilities the refusal reads, restored after each test.
struct NPOTRenderTextures
{
    explicit NPOTRenderTextures(bool supported) : saved(GetDeviceCapabilities())
    {
        GetDeviceCapabilities().hasNPOTRenderTextures = supported;
    }
    ~NPOTRenderTextures() { GetDeviceCapabilities() = saved; }
    DeviceCapabilities saved;
};
} // namespace

// The size follows the orientation: landscape is wide, portrait tall, and a
// request applies in its frame as the phone's swap of the two.
TEST(ScreenManagerIPhone, TheSizeFollowsTheOrientation)
{
    NPOTRenderTextures npot(true);
    const struct
    {
        int orientation;
        int requestWidth, requestHeight;
        int width, height;
    } cases[] = {
        {1, 480, 320, 320, 480}, {2, 480, 320, 320, 480}, {3, 320, 480, 480, 320},
        {4, 320, 480, 480, 320}, {5, 480, 320, 640, 960}, // automatic rotation leaves the size alone
    };
    for (const auto& c : cases)
    {
        ScreenManagerIPhone screen;
        screen.SetNativeResolution(640, 960);
        screen.ScreenManager::SetScreenOrientation(c.orientation);
        screen.RequestResolution(c.requestWidth, c.requestHeight, true, 30);
        screen.ApplyPendingRequests();
        EXPECT_EQ(screen.GetWidth(), c.width) << c.orientation;
        EXPECT_EQ(screen.GetHeight(), c.height) << c.orientation;
        EXPECT_EQ(screen.GetNativeWidth(), 640) << "the native size stays";
        EXPECT_EQ(screen.GetCurrentResolution().refreshRate, ScreenManagerIPhone::kRefreshRate);
    }
}

// Turning the screen sets the current (or requested) size again in the new orientation.
TEST(ScreenManagerIPhone, TurningSwapsTheSize)
{
    NPOTRenderTextures npot(true);
    ScreenManagerIPhone screen;
    screen.SetNativeResolution(640, 960);
    screen.SetScreenOrientation(3);
    EXPECT_EQ(screen.GetWidth(), 960);
    EXPECT_EQ(screen.GetHeight(), 640);
    EXPECT_EQ(screen.GetScreenOrientation(), 3);
    screen.SetScreenOrientation(9);
    screen.SetScreenOrientation(-1);
    EXPECT_EQ(screen.GetScreenOrientation(), 3) << "no orientation outside 0 to 5";
    screen.SetScreenOrientation(1);
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 960);
}

// Without power-of-two-free render textures only the native size is accepted.
TEST(ScreenManagerIPhone, WithoutNPOTRenderTexturesOnlyTheNativeSizeIsAccepted)
{
    NPOTRenderTextures npot(false);
    LogCapture log;
    ScreenManagerIPhone screen;
    screen.SetNativeResolution(320, 480);
    EXPECT_FALSE(screen.SetResolutionImmediate(480, 320, true, 60)) << "the native size turned is not the native size";
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_NE(log.Console().find("NPOT RTs are not supported: ignoring SetResolution\n"), std::string::npos);
    EXPECT_TRUE(screen.SetResolutionImmediate(320, 480, true, 60));
    const std::string console = log.Console();
    EXPECT_EQ(console.find("NPOT RTs"), console.rfind("NPOT RTs")) << "the native size is not refused";
}

// Only -1 stops the platform's idle timer; any other value restarts it, and
// 15 s is read back.
TEST(ScreenManagerIPhone, TheTimeoutIsTheIdleTimer)
{
    ScreenManagerIPhone screen;
    EXPECT_EQ(screen.GetScreenTimeout(), 15);
    const struct
    {
        int set;
        int read;
    } cases[] = {{-1, -1}, {-2, 15}, {-1, -1}, {0, 15}, {-1, -1}, {300, 15}};
    for (const auto& c : cases)
    {
        screen.SetScreenTimeout(c.set);
        EXPECT_EQ(screen.GetScreenTimeout(), c.read) << c.set;
        EXPECT_EQ(IsIdleTimerEnabled(), c.read != -1) << c.set;
    }
    // The timer is the platform's, not the manager's: a new manager reads it.
    SetIdleTimerEnabled(false);
    EXPECT_EQ(ScreenManagerIPhone().GetScreenTimeout(), -1);
    SetIdleTimerEnabled(true);
}

// Every change of the enabled orientations reaches the views' handler, before the mask changes.
TEST(ScreenManagerIPhone, EnablingAnOrientationTellsTheViews)
{
    static int calls;
    static int maskSeen;
    static ScreenManagerIPhone* current;
    calls = 0;
    ScreenManagerIPhone screen;
    current = &screen;
    SetEnabledOrientationsChangedHandler([] {
        ++calls;
        maskSeen = current->GetEnabledOrientations();
    });
    screen.SetOrientationEnabled(ScreenManager::kPortraitBit, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(maskSeen, 0) << "told before the mask changes";
    screen.SetOrientationEnabled(ScreenManager::kLandscapeLeftBit, false);
    EXPECT_EQ(calls, 2);
    SetEnabledOrientationsChangedHandler(nullptr);
    screen.SetOrientationEnabled(ScreenManager::kLandscapeLeftBit, true);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(screen.GetEnabledOrientations(), ScreenManager::kPortraitBit | ScreenManager::kLandscapeLeftBit);
}

// What the engine asks of the shell about its screen, through the shell's interface.
TEST(LinuxApplicationShell, MakesThePhoneScreenAnswersItsSizeAndHearsTheCursorLeave)
{
    LinuxApplicationShell shell;
    int width = -1;
    int height = -1;
    EXPECT_FALSE(shell.GetScreenSize(width, height)) << "no screen: no size";

    shell.CreateScreenManager();
    ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    ASSERT_NE(screen, nullptr);
    screen->SetNativeResolution(640, 480);
    EXPECT_TRUE(shell.GetScreenSize(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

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
    EXPECT_EQ(shell.PlayerPrefsGetString("best_score", "none"), "none");
    EXPECT_EQ(shell.PlayerPrefsGetString("missing", ""), "");
    defaults.DeleteKey("player_name");
    defaults.DeleteKey("best_score");
}
