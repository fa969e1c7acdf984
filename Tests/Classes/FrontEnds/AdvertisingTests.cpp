// The advertising delegates and the banner observer over a recording
// advertising kit and over the absent kit Linux has: content size
// identifiers from the newer or the older pair, banner sizes, error records,
// the pause around a banner action that stays inside the application, the
// interstitial's unload, and the banner hidden and placed again around a
// rotation by its layout.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/FrontEnds/Advertising.h"
#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Tests/Classes/FrontEnds/FrontEndTestSupport.h"
#include "Tests/Classes/FrontEnds/RecordingPlatformKits.h"

namespace
{
// Runs each test on the views and screen manager that FrontEndFixture's constructor builds before
// SetUp, with the recording kit installed. The kit is a member, so TearDown must uninstall it
// before the fixture is destroyed.
class Advertising : public ::testing::Test, public FrontEndFixture
{
protected:
    void SetUp() override
    {
        // Identifiers are kept once looked up, so those left by an earlier test's kit would
        // otherwise answer for this one.
        ForgetBannerContentSizeIdentifiers();
        SetAdvertisingKit(&kit);
    }
    void TearDown() override
    {
        SetAdvertisingKit(nullptr);
        ForgetBannerContentSizeIdentifiers();
        // The content scale that one test overrides is global and would change the point sizes
        // later tests compute.
        SetSystemInformationOverrides(SystemInformationOverrides());
    }
    // The root view controller turning to an orientation: its notifications
    // and the screen manager's orientation, as the platform rotates it.
    void Rotate(int orientation)
    {
        GetRootViewController()->SetInterfaceOrientation(orientation);
        GetRootViewController()->WillRotateToInterfaceOrientation(orientation);
        GetRootViewController()->DidRotateFromInterfaceOrientation(orientation);
    }
    RecordingAdvertisingKit kit;
};

// ---- Content sizes ---------------------------------------------------------------------------------
TEST_F(Advertising, IdentifiersFromTheNewerPairElseTheOlderOneTakenOnce)
{
    EXPECT_EQ(GetBannerContentSizeIdentifier(1), "Portrait");
    EXPECT_EQ(GetBannerContentSizeIdentifier(2), "Landscape");
    // Kinds are 1 for portrait and 2 for landscape. Another kind has an empty identifier, and an
    // identifier not in use maps back to 0, as 320x50 does while the newer pair is complete.
    EXPECT_EQ(GetBannerContentSizeIdentifier(3), "");
    EXPECT_EQ(GetBannerContentSizeKind("Landscape"), 2);
    EXPECT_EQ(GetBannerContentSizeKind("320x50"), 0);
    EXPECT_EQ(GetBannerContentSizeKind(""), 0);
    // Both identifiers have been looked up by now. Emptying the kit and finding the count
    // unchanged shows that the answer comes from the kept copy.
    const int queries = kit.identifierQueries;
    kit.identifiers.clear();
    EXPECT_EQ(GetBannerContentSizeIdentifier(1), "Portrait") << "taken once";
    EXPECT_EQ(kit.identifierQueries, queries);

    struct Case
    {
        const char* what;
        std::vector<BannerIdentifierConstant> missing;
        const char* portrait;
        const char* landscape;
    };
    // The pairs are not mixed: losing just the newer landscape gives up the newer portrait too, so
    // portrait becomes 320x50. In the last case each pair lacks one half, and both answers are
    // empty although the newer landscape and the older portrait are still there.
    const Case cases[] = {
        {"without the newer pair", {BannerIdentifierConstant::kPortrait, BannerIdentifierConstant::kLandscape},
         "320x50", "480x32"},
        {"without the newer landscape", {BannerIdentifierConstant::kLandscape}, "320x50", "480x32"},
        {"without either pair",
         {BannerIdentifierConstant::kPortrait, BannerIdentifierConstant::k480x32}, "", ""},
    };
    for (const Case& c : cases)
    {
        RecordingAdvertisingKit older;
        for (BannerIdentifierConstant constant : c.missing)
            older.identifiers.erase(constant);
        SetAdvertisingKit(&older);
        // Without this each case would still get the Portrait and Landscape kept from the checks
        // above.
        ForgetBannerContentSizeIdentifiers();
        EXPECT_EQ(GetBannerContentSizeIdentifier(1), c.portrait) << c.what;
        EXPECT_EQ(GetBannerContentSizeIdentifier(2), c.landscape) << c.what;
    }
}

TEST_F(Advertising, BannerSizesAreTheKitsAndZeroWithoutTheBannerClass)
{
    EXPECT_EQ(GetBannerSize(1), (BannerSize{320, 50}));
    EXPECT_EQ(GetBannerSize(2), (BannerSize{480, 32}));
    EXPECT_EQ(GetBannerSize(0), BannerSize());
    // Sizes are not kept as identifiers are: the same kind asked again follows the kit's change.
    kit.hasBannerViewClass = false;
    EXPECT_EQ(GetBannerSize(1), BannerSize());
}

// ---- The delegates -----------------------------------------------------------------------------------
TEST_F(Advertising, AFailureReplacesTheErrorAndALoadFreesIt)
{
    iPhoneADBannerViewDelegate delegate;
    ADBannerView banner(ViewRect{0, 0, 320, 50});
    EXPECT_EQ(delegate.GetError(), nullptr);
    PlatformError first;
    first.code = 3;
    first.localizedDescription = "no inventory";
    first.localizedFailureReason = "try later";
    delegate.BannerViewDidFailToReceiveAdWithError(banner, &first);
    ASSERT_NE(delegate.GetError(), nullptr);
    EXPECT_EQ(delegate.GetError()->code, 3);
    EXPECT_EQ(delegate.GetError()->description, "no inventory");
    EXPECT_EQ(delegate.GetError()->reason, "try later");
    PlatformError second;
    // Setting just the code shows that the record is replaced whole: texts left over from the
    // first failure would show up below.
    second.code = 5;
    delegate.BannerViewDidFailToReceiveAdWithError(banner, &second);
    EXPECT_EQ(delegate.GetError()->code, 5);
    EXPECT_EQ(delegate.GetError()->description, "") << "absent texts are empty";
    EXPECT_EQ(delegate.GetError()->reason, "");
    delegate.BannerViewDidLoadAd(banner);
    EXPECT_EQ(delegate.GetError(), nullptr);

    iPhoneADInterstitialAdDelegate interstitial;
    interstitial.InterstitialAdDidFailWithError(&first);
    EXPECT_EQ(interstitial.GetError()->description, "no inventory");
    interstitial.InterstitialAdDidLoad();
    EXPECT_EQ(interstitial.GetError(), nullptr);
}

TEST_F(Advertising, ALoadedBannerOutsideAnyViewJoinsTheRootView)
{
    iPhoneADBannerViewDelegate delegate;
    ADBannerView banner(ViewRect{0, 0, 320, 50});
    delegate.BannerViewDidLoadAd(banner);
    EXPECT_EQ(banner.GetSuperview(), GetRootViewController()->GetView());
    OvanaView elsewhere(ViewRect{0, 0, 320, 480});
    // Adding the banner here takes it out of the root view, so the second load finds it with
    // another superview and leaves it.
    elsewhere.AddSubview(&banner);
    delegate.BannerViewDidLoadAd(banner);
    EXPECT_EQ(banner.GetSuperview(), &elsewhere) << "one in a view stays there";
}

TEST_F(Advertising, AnActionInsidePausesUntilDoneAndOneLeavingDoesNot)
{
    iPhoneADBannerViewDelegate delegate;
    ADBannerView banner(ViewRect{0, 0, 320, 50});
    // The second argument says whether the action leaves the application. The call returns true
    // both times, so the action goes ahead either way and just the pause differs.
    EXPECT_TRUE(delegate.BannerViewActionShouldBegin(banner, true));
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_TRUE(listener().heard.empty());
    EXPECT_TRUE(delegate.BannerViewActionShouldBegin(banner, false));
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    delegate.BannerViewActionDidFinish(banner);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"true", "false"}));
}

TEST_F(Advertising, AnInterstitialsActionDoesNotPauseAndItsUnloadResumes)
{
    iPhoneADInterstitialAdDelegate interstitial;
    EXPECT_TRUE(interstitial.InterstitialAdActionShouldBegin(false));
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    interstitial.InterstitialAdActionDidFinish();
    // Paused by hand, since the interstitial's own action does not do it and the resume would
    // otherwise not show.
    SetPlayerPauseState(kPlayerPaused);
    interstitial.InterstitialAdDidUnload();
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

// ---- The observer --------------------------------------------------------------------------------------
class BannerRotation : public Advertising
{
protected:
    void SetUp() override
    {
        Advertising::SetUp();
        record.view = &banner;
        banner.currentContentSizeIdentifier = "Portrait";
    }
    // The origin 5, 7 matches no layout's result, so a frame that was moved can be told from one
    // left alone.
    ADBannerView banner{ViewRect{5, 7, 320, 50}};
    iPhoneADBannerView record;
};

TEST_F(BannerRotation, LayoutNoneOnlyHidesAndShowsAgain)
{
    record.layout = kBannerLayoutNone;
    ADBannerViewObserver observer(&record);
    // The two notifications are sent by hand rather than through Rotate, to look at the banner
    // between them.
    GetRootViewController()->WillRotateToInterfaceOrientation(3);
    EXPECT_TRUE(banner.IsHidden()) << "hidden while the interface turns";
    GetRootViewController()->DidRotateFromInterfaceOrientation(1);
    EXPECT_FALSE(banner.IsHidden());
    EXPECT_EQ(banner.GetFrame(), (ViewRect{5, 7, 320, 50}));
    EXPECT_EQ(banner.currentContentSizeIdentifier, "Portrait") << "no auto-size";
}

TEST_F(BannerRotation, AHiddenBannerStaysHidden)
{
    // Hidden before the observer is made, so the end of the rotation has nothing to show again.
    banner.SetHidden(true);
    ADBannerViewObserver observer(&record);
    EXPECT_FALSE(observer.WasVisible());
    Rotate(3);
    EXPECT_TRUE(banner.IsHidden());
}

// Without the portrait and landscape identifiers an auto-sized landscape
// banner takes the 480 x 32 one.
TEST_F(BannerRotation, AutoSizeTakesTheOrientationsIdentifier)
{
    // Erased before the first lookup of this test; once kept, the newer identifiers would still be
    // used.
    kit.identifiers.erase(BannerIdentifierConstant::kPortrait);
    kit.identifiers.erase(BannerIdentifierConstant::kLandscape);
    record.autoSize = true;
    ADBannerViewObserver observer(&record);
    Rotate(4);
    EXPECT_EQ(banner.currentContentSizeIdentifier, "480x32");
    Rotate(1);
    EXPECT_EQ(banner.currentContentSizeIdentifier, "320x50");
}

TEST_F(BannerRotation, BottomLayoutPutsTheOriginAtTheScreensPointHeightLessTheBanner)
{
    record.layout = kBannerLayoutBottom;
    record.autoSize = true;
    ADBannerViewObserver observer(&record);
    SystemInformationOverrides overrides;
    // Two pixels to a point, so 640 x 961 pixels are 320 x 480.5 points. The odd height shows the
    // truncation, as rounding up would put the banner at 431.
    overrides.contentScale = 2.0f;
    SetSystemInformationOverrides(overrides);
    GetScreenManager().SetResolutionImmediate(640, 961, true, 60);
    Rotate(1);
    // trunc(961 / 2) - 50
    EXPECT_EQ(banner.GetFrame(), (ViewRect{0, 430, 320, 50}));
    Rotate(3);
    // The turn swaps width and height, and 640 pixels are 320 points. The 32 taken off is the
    // landscape size's height, not the frame's 50, which gives 288.
    ASSERT_EQ(GetScreenManager().GetHeight(), 640);
    EXPECT_EQ(banner.currentContentSizeIdentifier, "Landscape");
    EXPECT_EQ(banner.GetFrame(), (ViewRect{0, 320 - 32, 320, 50})) << "the banner keeps its size";
}

TEST_F(BannerRotation, TopLayoutPutsTheBannerUnderTheStatusBar)
{
    record.layout = kBannerLayoutTop;
    ADBannerViewObserver observer(&record);
    Rotate(1);
    EXPECT_EQ(banner.GetFrame(), (ViewRect{0, 0, 320, 50})) << "the status bar hidden";
    SetStatusBarHidden(false);
    ApplyOrientation(1, false);
    Rotate(1);
    EXPECT_EQ(banner.GetFrame(), (ViewRect{0, 20, 320, 50}));
    // A turned bar has its long side as height, so its width gives the 20 points.
    ApplyOrientation(3, false);
    Rotate(3);
    EXPECT_EQ(banner.GetFrame(), (ViewRect{0, 20, 320, 50})) << "landscape: the bar's width";
    // The fixture does not set the bar itself, so the hidden state the test began with is put back
    // for later ones.
    SetStatusBarHidden(true);
}

TEST_F(BannerRotation, AGoneObserverHearsNoMoreRotations)
{
    {
        // The observer dies at the end of this scope while banner and record live on, so the
        // rotation below has a valid banner and no observer.
        ADBannerViewObserver observer(&record);
    }
    Rotate(3);
    EXPECT_FALSE(banner.IsHidden());
}

// ---- The absent kit ------------------------------------------------------------------------------------
TEST_F(Advertising, OnLinuxNoIdentifiersAndZeroSizes)
{
    // The test kit is uninstalled first and its identifiers forgotten after, so that the lookups
    // below go to the absent kit.
    SetAdvertisingKit(nullptr);
    ForgetBannerContentSizeIdentifiers();
    EXPECT_EQ(GetBannerContentSizeIdentifier(1), "");
    EXPECT_EQ(GetBannerContentSizeIdentifier(2), "");
    EXPECT_EQ(GetBannerSize(1), BannerSize());
    EXPECT_EQ(GetBannerSize(2), BannerSize());
}
} // namespace
