// The app controller: the system-version flags by number, the display link's
// interval at start-up and after a rate change (also through the app shell
// module's shell), the orientations from the player settings, and the life
// cycle's pause and preference writes, and the input frame that waits while
// the engine is paused.
#include <gtest/gtest.h>

#include "Classes/AppController.h"
#include "Classes/AppShellModule.h"
#include "PlatformDependent/Linux/FrameDriver.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Input/MouseEmulation.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerValues.h"

namespace
{
// "10.0" is the case that needs numbers: compared as text it would sort before "3.0" and lose
// every flag.
TEST(AppController, SystemVersionFlagsCompareByNumber)
{
    struct Case
    {
        const char* version;
        int flagsSet; // 30, 31, 43, 50, 60 in order
    };
    const Case cases[] = {{"2.2", 0}, {"3.0", 1}, {"3.1.3", 2}, {"4.2.1", 2}, {"4.3", 3},
                          {"5.1", 4}, {"6.0", 5}, {"10.0", 5}};
    for (const Case& c : cases)
    {
        const SystemVersionFlags flags = SystemVersionFlagsFor(c.version);
        const bool set[] = {flags.osAtLeast30, flags.osAtLeast31, flags.osAtLeast43, flags.osAtLeast50,
                            flags.osAtLeast60};
        // The flags are cumulative, so a count describes them: "4.3" has 3, which means the flags
        // for 30, 31 and 43 are set and those for 50 and 60 are clear.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(set[i], i < c.flagsSet) << c.version << " flag " << i;
    }
}

TEST(AppController, ThePlayerSettingsGiveTheOrientations)
{
    struct Case
    {
        int stored;
        int requested;
    };
    // Stored values 0 to 4 each have an orientation; anything outside, below or above, requests 0.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 0}, {-1, 0}, {1000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RequestedOrientationFor(c.stored), c.requested) << c.stored;
    // Each call enables one orientation to pin its bit. The third argument gives 8 and the fourth
    // 4, so the bits do not follow the argument order; all four together give 15.
    EXPECT_EQ(EnabledOrientationsFor(true, false, false, false), 1);
    EXPECT_EQ(EnabledOrientationsFor(false, true, false, false), 2);
    EXPECT_EQ(EnabledOrientationsFor(false, false, true, false), 8);
    EXPECT_EQ(EnabledOrientationsFor(false, false, false, true), 4);
    EXPECT_EQ(EnabledOrientationsFor(true, true, true, true), 15);
}

// The target rate and the display link are global, so the tests that change them share this
// fixture.
class FrameRate : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The link a test sets is a local of its body, so the global pointer must not outlive the
        // test.
        SetDisplayLink(nullptr);
        ResetPlayerState();
    }
};

TEST_F(FrameRate, TheStartIntervalFollowsTheClampedRateAndLaterOnesTheRate)
{
    struct Case
    {
        int rate;
        int atStart;
        int later;
    };
    // The intervals match 60 divided by the rate, rounded down and at least 1: 25 gives 2 and 7
    // gives 8. The two columns differ for 0 and -1 only, where the start uses the clamped rate of
    // 30 and gets 2, while a later change gets 1.
    const Case cases[] = {{0, 2, 1}, {-1, 2, 1}, {45, 1, 1}, {25, 2, 2}, {7, 8, 8},
                          {500, 1, 1}, {30, 2, 2}, {60, 1, 1}, {1, 60, 60}};
    for (const Case& c : cases)
    {
        SetTargetFrameRate(c.rate);
        EXPECT_EQ(StartFrameInterval(), c.atStart) << c.rate;
        FrameDriver link(false);
        // No case expects 33, so a link that the update failed to reach would show.
        link.SetFrameInterval(33);
        SetDisplayLink(&link);
        UpdateDisplayLinkFrameInterval(c.rate);
        EXPECT_EQ(link.GetFrameInterval(), c.later) << c.rate;
        SetDisplayLink(nullptr);
        // Rate 7 would set 8 if the update still reached the detached link.
        UpdateDisplayLinkFrameInterval(7);
        EXPECT_EQ(link.GetFrameInterval(), c.later) << "changed without a display link";
    }
    SetTargetFrameRate(200);
    EXPECT_EQ(GetClampedTargetFrameRate(), 60);
    SetTargetFrameRate(0);
    EXPECT_EQ(GetClampedTargetFrameRate(), 30);
}

TEST_F(FrameRate, AScriptsRateChangeReachesTheDisplayLinkThroughTheShellModule)
{
    // Installing the module puts its shell in place, and through that shell SetTargetFrameRate
    // reaches the link; the test never calls UpdateDisplayLinkFrameInterval itself.
    kAppShellModule.install();
    EXPECT_TRUE(IsApplicationShellInstalled());
    FrameDriver link(false);
    SetDisplayLink(&link);
    SetTargetFrameRate(7);
    EXPECT_EQ(link.GetFrameInterval(), 8);
    // Rate 0 gives 1 here, the later-change result, and not the 2 of start-up.
    SetTargetFrameRate(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
    kAppShellModule.uninstall();
    EXPECT_FALSE(IsApplicationShellInstalled());
}

// Counts preference writes; everything else keeps the null shell's behaviour.
class CountingShell : public NullApplicationShell
{
public:
    void WritePlayerPreferences() override { ++writes; }
    int writes = 0;
};

TEST(AppController, ResignAndBecomeActiveWriteThePreferencesAndALoneBecomeChangesNothing)
{
    CountingShell shell;
    SetApplicationShell(&shell);
    AppController controller;
    // A new controller is already active, so becoming active without an earlier resign writes
    // nothing.
    controller.ApplicationDidBecomeActive();
    EXPECT_EQ(shell.writes, 0);
    EXPECT_FALSE(controller.IsInactive());
    controller.ApplicationWillResignActive();
    EXPECT_EQ(shell.writes, 1);
    EXPECT_TRUE(controller.IsInactive());
    // A second resign flushes again; the pause state is the engine's to keep.
    controller.ApplicationWillResignActive();
    EXPECT_EQ(shell.writes, 2);
    // Two resigns are undone by one become: it writes once more and clears the inactive state, and
    // the repeat below finds nothing to do.
    controller.ApplicationDidBecomeActive();
    EXPECT_EQ(shell.writes, 3);
    EXPECT_FALSE(controller.IsInactive());
    controller.ApplicationDidBecomeActive();
    EXPECT_EQ(shell.writes, 3);
    // The callbacks that only print touch nothing.
    controller.ApplicationDidEnterBackground();
    controller.ApplicationWillEnterForeground();
    controller.ApplicationDidReceiveMemoryWarning();
    EXPECT_EQ(shell.writes, 3);
    EXPECT_FALSE(controller.IsShutDown());
    // The shell is a local, so it is taken out before it goes out of scope.
    SetApplicationShell(nullptr);
}
// A paused engine runs no player loop and settles no touches: a finger
// that goes down meanwhile is still Began when the engine runs again.
TEST(AppController, APausedEngineKeepsItsInputFrameSoATouchWaitsAsBegan)
{
    // The touch table is global; it is emptied here and again at the end so that no finger crosses
    // between tests.
    ResetTouchInput();
    PlatformTouch touch;
    touch.identity = 9;
    const std::uintptr_t all[] = {9};
    TouchViewGeometry geometry;
    // The finger is handed to the table before the pause, but no input frame has settled it yet.
    GetTouchTable().Update(&touch, 1, all, 1, geometry);
    const std::uint32_t frame = GetTouchTable().GetFrame();
    SetPlayerPauseValue(kPlayerPaused);
    AppController controller;
    // Two repaints, because a single one would not show that the frame stays put over repeated
    // calls.
    controller.Repaint();
    controller.Repaint();
    EXPECT_EQ(GetTouchTable().GetFrame(), frame);
    EXPECT_EQ(GetTouchTable().GetTouchCount(), 0) << "nothing settled yet";
    SetPlayerPauseValue(kPlayerRunning);
    // The frame is advanced directly instead of by a repaint, so only the input step runs. The
    // touch must then appear at index 0, still in its first phase.
    AdvanceInputFrame(480.0f);
    TouchRecord record = {};
    ASSERT_TRUE(GetTouchTable().GetTouch(0, record));
    EXPECT_EQ(record.phase, kTouchBegan);
    ResetTouchInput();
}
} // namespace
