/*
 * Tests that screen changes are held as requests until ApplyPendingRequests turns them into calls
 * on the platform subclass. A recording subclass stands in for the platform: it writes calls as
 * text into the shared list gCalls and keeps the orientation masks it sees. The fixture empties
 * that list and sets a 640 x 480 screen before each test, so a test starts from a known size and
 * no calls. The last two tests leave the fixture aside and check the bare base class and the
 * process-wide instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/ScreenManager.h"

namespace
{
std::vector<std::string> gCalls;

// Records the virtual calls the base makes.
class RecordingScreenManager : public ScreenManager
{
public:
    RecordingScreenManager() { ++alive; }
    ~RecordingScreenManager() override { --alive; }

    // Behaves like a platform that succeeds: the new size and mode are stored, so later requests
    // are compared with what was applied.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
    {
        // std::to_string turns a bool into 0 or 1, which is how the expected strings spell the
        // flags.
        gCalls.push_back("SetResolutionImmediate(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
                         std::to_string(fullscreen) + ", " + std::to_string(refreshRate) + ")");
        SetCurrentResolution(width, height);
        m_IsFullscreen = fullscreen;
        return true;
    }
    void SetCursorLock(bool locked) override { gCalls.push_back("SetCursorLock(" + std::to_string(locked) + ")"); }
    bool GetCursorInsideWindow() const override { return false; }
    void SetCursorInsideWindow(bool inside) override
    {
        gCalls.push_back("SetCursorInsideWindow(" + std::to_string(inside) + ")");
    }
    // Keeps the mask as it stands at the moment of the call, which shows whether the refresh comes
    // before or after the change.
    void RefreshEnabledOrientations() override { seenMasks.push_back(GetEnabledOrientations()); }

    std::vector<int> seenMasks;
    static int alive;
};
int RecordingScreenManager::alive = 0;

class ScreenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        // Stores the size without going through SetResolutionImmediate, so gCalls stays empty.
        screen.SetCurrentResolution(640, 480);
    }
    RecordingScreenManager screen;
};
} // namespace

// A height of -1 means not given. Applying twice shows that the half request neither reaches the
// platform nor is dropped.
TEST_F(ScreenManagerTest, ARequestMissingItsHeightIsNeverAppliedAndStaysPending)
{
    screen.RequestResolution(800, -1, false, 60);
    screen.ApplyPendingRequests();
    screen.ApplyPendingRequests();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(screen.GetRequestedWidth(), 800);
    EXPECT_EQ(screen.GetRequestedHeight(), -1);
}

TEST_F(ScreenManagerTest, TheLastRequestOfAFrameWins)
{
    screen.RequestResolution(800, 600, false, 60);
    screen.RequestResolution(1024, 768, true, 30);
    screen.ApplyPendingRequests();
    EXPECT_EQ(gCalls, std::vector<std::string>{"SetResolutionImmediate(1024, 768, 1, 30)"});
    EXPECT_FALSE(screen.HasPendingResolution());
    // Nothing is left pending, so a second apply adds no call.
    screen.ApplyPendingRequests();
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(ScreenManagerTest, AFullScreenChangeIsAppliedOnlyWhenItChangesSomething)
{
    // The screen is windowed already: no call is made, yet the request is used up and reads -1, no
    // change, again.
    screen.RequestSetFullscreen(false);
    screen.ApplyPendingRequests();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(screen.GetRequestedFullscreenChange(), -1);

    screen.RequestSetFullscreen(true);
    screen.ApplyPendingRequests();
    // The size comes from the current resolution, and the refresh rate is passed as 0.
    EXPECT_EQ(gCalls, std::vector<std::string>{"SetResolutionImmediate(640, 480, 1, 0)"});
}

// Unlike a full screen change, a resolution equal to the current one is still passed to the
// platform.
TEST_F(ScreenManagerTest, TheCurrentResolutionCanBeRequestedAgain)
{
    screen.RequestCurrentResolution();
    screen.ApplyPendingRequests();
    EXPECT_EQ(gCalls, std::vector<std::string>{"SetResolutionImmediate(640, 480, 0, 0)"});
}

TEST_F(ScreenManagerTest, ForbiddingTheCursorLockUnlocksIt)
{
    // Allowing the lock does not take it, so no call is expected until it is forbidden.
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(gCalls.empty());
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(gCalls, std::vector<std::string>{"SetCursorLock(0)"});
}

TEST_F(ScreenManagerTest, ShowingTheCursorReappliesTheCursorInsideFlag)
{
    screen.SetShowCursor(true);
    EXPECT_TRUE(screen.GetShowCursor());
    // The argument is the stored inside flag, still false here, and not the value given to
    // SetShowCursor.
    EXPECT_EQ(gCalls, std::vector<std::string>{"SetCursorInsideWindow(0)"});
}

TEST_F(ScreenManagerTest, EnablingOrientationsAsksTheShellFirst)
{
    screen.SetOrientationEnabled(ScreenManager::kPortraitBit | ScreenManager::kLandscapeLeftBit, true);
    screen.SetOrientationEnabled(ScreenManager::kPortraitBit, false);
    EXPECT_EQ(screen.GetEnabledOrientations(), ScreenManager::kLandscapeLeftBit);
    // The refresh runs before the mask changes: the first call sees 0, the second sees both bits,
    // 5, with portrait not yet removed.
    EXPECT_EQ(screen.seenMasks, (std::vector<int>{0, 5}));
}

TEST(ScreenManagerBase, AnswersWithNeutralDefaults)
{
    ScreenManager screen;
    EXPECT_TRUE(screen.GetResolutions().empty());
    EXPECT_EQ(screen.GetDPI(), 0.0f);
    // The base refuses the change, and the width below is still 0 rather than 10.
    EXPECT_FALSE(screen.SetResolutionImmediate(10, 10, false, 0));
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    EXPECT_EQ(screen.GetScreenTimeout(), -1);
    EXPECT_FALSE(screen.IsFullscreen());
    screen.SetCurrentResolution(320, 240);
    const ScreenResolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 320);
    EXPECT_EQ(current.height, 240);
    EXPECT_EQ(current.refreshRate, 0);
}

TEST(ScreenManagerProcessWide, ReleaseDeletesThePlatformSubclass)
{
    // Holds only while no earlier test has left a screen manager behind; this one releases its own
    // at the end.
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    InitScreenManager([]() -> ScreenManager* { return new RecordingScreenManager(); });
    EXPECT_EQ(RecordingScreenManager::alive, 1);
    EXPECT_NE(dynamic_cast<RecordingScreenManager*>(&GetScreenManager()), nullptr);
    ReleaseScreenManager();
    // The instance is deleted through a ScreenManager pointer, so the count drops to 0 only
    // because the destructor is virtual.
    EXPECT_EQ(RecordingScreenManager::alive, 0) << "the subclass destructor ran";
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
}
