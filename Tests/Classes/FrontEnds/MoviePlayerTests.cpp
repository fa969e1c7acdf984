// The full-screen movie over a recording media player kit: the engine paused
// from the call on and the movie presented only at the run loop's next
// turn; the end of the movie, leaving full screen, stop and the cancel
// layer's late touch all finish it (engine running, not playing); an early
// touch does nothing; a controller or player that cannot be made finishes
// at once (mended: nothing could stop it); the controller's rotation and
// pinch recognizers.
#include <gtest/gtest.h>

#include "Classes/FrontEnds/MoviePlayer.h"
#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/MainRunLoop.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Tests/Classes/FrontEnds/FrontEndTestSupport.h"
#include "Tests/Classes/FrontEnds/RecordingPlatformKits.h"

namespace
{
double gNow = 0.0;
double TestClock() { return gNow; }

class MoviePlayback : public ::testing::Test, public FrontEndFixture
{
protected:
    void SetUp() override
    {
        gNow = 100.0;
        SetMediaPlayerKit(&kit);
    }
    void TearDown() override
    {
        context.reset();
        SetMediaPlayerKit(nullptr);
    }
    void Play(bool cancelOnTouch)
    {
        context = MoviePlayerContext::InitAndPlay("file:///intro.m4v", ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 2, 1,
                                                 cancelOnTouch, &TestClock);
    }

    RecordingMediaPlayerKit kit;
    std::shared_ptr<MoviePlayerContext> context;
};

TEST_F(MoviePlayback, PausedFromTheCallOnAndShownOnlyAtTheNextTurn)
{
    Play(false);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(listener().heard, std::vector<std::string>{"true"});
    EXPECT_TRUE(kit.log.empty()) << "nothing made before the run loop turns";
    EXPECT_EQ(GetRootViewController()->GetPresentedViewController(), nullptr);

    ASSERT_EQ(RunMainRunLoopTurn(), 1);
    ASSERT_NE(context->GetMovieController(), nullptr);
    EXPECT_EQ(GetRootViewController()->GetPresentedViewController(), context->GetMovieController());
    EXPECT_EQ(kit.log, (std::vector<std::string>{"CreateMoviePlayer file:///intro.m4v", "SetBackgroundColor 0 0 0 1",
                                                 "SetControlStyle 1", "SetControlStyle 2", "SetScalingMode 1"}));
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_EQ(context->GetAuxView(), nullptr) << "no cancel layer asked for";
}

// The end, leaving full screen and stop end a playback the same way.
TEST_F(MoviePlayback, TheEndLeavingFullScreenAndStopFinish)
{
    const std::vector<std::string> ends = {kMoviePlayerPlaybackDidFinishNotification,
                                           kMoviePlayerDidExitFullscreenNotification, "stop"};
    for (const std::string& end : ends)
    {
        kit.log.clear();
        listener().heard.clear();
        Play(false);
        RunMainRunLoopTurn();
        MoviePlayer* player = context->GetMoviePlayer();
        ASSERT_NE(player, nullptr) << end;
        // Another player's notification is not this one's.
        PostNotification(kMoviePlayerPlaybackDidFinishNotification, &kit);
        ASSERT_EQ(GetPlayerPause(), kPlayerPaused) << end;
        if (end == "stop")
            context->Stop();
        else
            PostNotification(end, player);
        EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << end;
        EXPECT_FALSE(MoviePlayerContext::IsPlaying()) << end;
        EXPECT_EQ(context->GetMovieController(), nullptr) << end;
        EXPECT_EQ(GetRootViewController()->GetPresentedViewController(), nullptr) << end;
        const std::vector<std::string> tail(kit.log.end() - 3, kit.log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"Pause", "Stop", "player released"})) << end;
        EXPECT_EQ(listener().heard, (std::vector<std::string>{"true", "false"})) << end;
        // Observing stopped: a late notification changes nothing.
        SetPlayerPauseValue(kPlayerPaused);
        PostNotification(kMoviePlayerPlaybackDidFinishNotification, player);
        EXPECT_EQ(GetPlayerPause(), kPlayerPaused) << end;
        SetPlayerPauseValue(kPlayerRunning);
    }
}

TEST_F(MoviePlayback, ACancelTouchAt0_3SecondsDoesNothingAnd0_6SecondsStops)
{
    Play(true);
    RunMainRunLoopTurn();
    CancelMovieView* layer = context->GetAuxView();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetFrame(), GetMainWindow()->frame);
    EXPECT_EQ(layer->GetWindow(), GetMainWindow());
    EXPECT_EQ(GetMainWindow()->subviews.back(), layer) << "over the game";
    EXPECT_FLOAT_EQ(layer->GetMovieStartTime(), 100.0f);

    gNow = 100.3;
    layer->TouchesEnded();
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_EQ(context->GetAuxView(), layer);

    gNow = 100.6;
    layer->TouchesEnded();
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(context->GetAuxView(), nullptr);
    for (OvanaView* view : GetMainWindow()->subviews)
        EXPECT_NE(view, static_cast<OvanaView*>(layer)) << "the layer left the window";
}

// Mended: a controller or player that cannot be made leaves nothing that
// could stop the playback, so it finishes at once instead of pausing the
// engine for good.
TEST_F(MoviePlayback, AControllerOrPlayerThatCannotBeMadeFinishesAtOnce)
{
    struct Case
    {
        const char* what;
        bool hasControllerClass;
        bool makesPlayers;
    };
    const Case cases[] = {{"no controller class", false, true}, {"no player", true, false}};
    for (const Case& c : cases)
    {
        kit.hasControllerClass = c.hasControllerClass;
        kit.makesPlayers = c.makesPlayers;
        listener().heard.clear();
        Play(true);
        EXPECT_EQ(GetPlayerPause(), kPlayerPaused) << c.what;
        RunMainRunLoopTurn();
        EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << c.what;
        EXPECT_FALSE(MoviePlayerContext::IsPlaying()) << c.what;
        EXPECT_EQ(context->GetMovieController(), nullptr) << c.what;
        EXPECT_EQ(context->GetAuxView(), nullptr) << c.what << ": no cancel layer either";
        EXPECT_EQ(GetRootViewController()->GetPresentedViewController(), nullptr) << c.what;
        EXPECT_EQ(listener().heard, (std::vector<std::string>{"true", "false"})) << c.what;
    }
}

// The context lives until the run loop's turn even when its caller lets go,
// and releasing a playing context finishes it.
TEST_F(MoviePlayback, AReleasedContextStillStartsAndFinishesWhenItGoes)
{
    Play(false);
    std::weak_ptr<MoviePlayerContext> weak = context;
    context.reset();
    EXPECT_FALSE(weak.expired());
    RunMainRunLoopTurn();
    EXPECT_TRUE(weak.expired()) << "the turn held the last reference";
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_TRUE(kit.players.empty());
}

TEST_F(MoviePlayback, TheControllersRotationGoesToThePendingOrientation)
{
    Play(false);
    RunMainRunLoopTurn();
    OvanaVideoViewController& controller = *context->GetMovieController();
    controller.SetInterfaceOrientation(4);
    controller.DidRotateFromInterfaceOrientation(1);
    // The next orientation update applies it.
    UpdateOrientation(true, true);
    EXPECT_EQ(GetCurrentOrientation(), 4);
    controller.SetInterfaceOrientation(9);
    controller.DidRotateFromInterfaceOrientation(4);
    UpdateOrientation(true, true);
    EXPECT_EQ(GetCurrentOrientation(), 1) << "an unknown orientation counts as portrait";
}

TEST_F(MoviePlayback, TouchedPinchRecognizersAreDisabled)
{
    Play(false);
    RunMainRunLoopTurn();
    OvanaView touched(ViewRect{0, 0, 10, 10});
    OvanaView untouched(ViewRect{0, 0, 10, 10});
    for (OvanaView* view : {&touched, &untouched})
        view->GetGestureRecognizers() = {{kPinchGestureRecognizerClass, true},
                                         {"UIPanGestureRecognizer", true},
                                         {"MoviePinchGestureRecognizer", true}};
    context->GetMovieController()->TouchesBegan({&touched, nullptr});
    EXPECT_FALSE(touched.GetGestureRecognizers()[0].enabled);
    EXPECT_TRUE(touched.GetGestureRecognizers()[1].enabled);
    EXPECT_TRUE(touched.GetGestureRecognizers()[2].enabled) << "only the exact class";
    for (const GestureRecognizerRecord& recognizer : untouched.GetGestureRecognizers())
        EXPECT_TRUE(recognizer.enabled);
}
} // namespace
