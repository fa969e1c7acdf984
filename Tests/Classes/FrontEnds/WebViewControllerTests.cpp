// The in-app web view over a recording web view kit and over the absent kit
// Linux has: the two views' frames and the Close button's title and event,
// the load into the key window with the status bar shown, the error page
// with the failure's description (escaped), Close running the engine again.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/FrontEnds/WebViewController.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Tests/Classes/FrontEnds/FrontEndTestSupport.h"
#include "Tests/Classes/FrontEnds/RecordingPlatformKits.h"

namespace
{
// Installs the recording web view kit around each test. The kit has to be in place before a
// WebViewController is built, because the page is already there once the constructor returns.
class WebViewPage : public ::testing::Test, public FrontEndFixture
{
protected:
    void SetUp() override { SetWebViewKit(&kit); }
    void TearDown() override { SetWebViewKit(nullptr); }
    // Looks at the main window's direct subviews and compares addresses; a view nested deeper
    // would not be found.
    static bool InWindow(OvanaView* view)
    {
        const std::vector<OvanaView*>& views = GetMainWindow()->subviews;
        return std::find(views.begin(), views.end(), view) != views.end();
    }
    RecordingWebViewKit kit;
};

TEST_F(WebViewPage, TheViewsFramesAndTheCloseButton)
{
    WebViewController controller;
    const WebView& web = *controller.GetWebView();
    // The two frames stack without a gap: the web view starts at y 16 and is 432 high, ending at
    // 448, where the button starts; its 32 bring the total to 480.
    EXPECT_EQ(web.GetFrame(), (ViewRect{0, 16, 320, 432}));
    EXPECT_EQ(web.backgroundColor, ColorRGBAf(1, 1, 1, 1));
    ASSERT_NE(kit.lastPage, nullptr);
    // Compares addresses: the page must report to this very controller, or load failures would not
    // reach it.
    EXPECT_EQ(&kit.lastPage->delegate, &controller);
    EXPECT_TRUE(kit.lastPage->scalesPageToFit);
    const ButtonView& close = *controller.GetCloseButton();
    EXPECT_EQ(close.GetFrame(), (ViewRect{0, 448, 320, 32}));
    EXPECT_EQ(close.GetButtonType(), 1);
    EXPECT_EQ(close.GetTitle(0), "Close");
    EXPECT_EQ(close.backgroundColor, ColorRGBAf(0, 0, 0, 0));
    // Building the controller must not show anything yet; the views join the window on Load.
    EXPECT_FALSE(web.HasSuperview());
    EXPECT_FALSE(close.HasSuperview());
}

TEST_F(WebViewPage, ALoadShowsBothViewsAndTheStatusBarAndCloseRunsTheEngine)
{
    WebViewController controller;
    // Pausing first gives Close something to undo. It also accounts for the "true" the listener
    // has heard by the end.
    SetPlayerPauseState(kPlayerPaused);
    controller.Load("http://example.test/help");
    EXPECT_TRUE(InWindow(controller.GetWebView()));
    EXPECT_TRUE(InWindow(controller.GetCloseButton()));
    EXPECT_FALSE(IsStatusBarHidden());
    EXPECT_EQ(kit.log.back(), "LoadRequest http://example.test/help");

    // Touch-up-inside (64) is Close; another event is not.
    controller.GetCloseButton()->SendActionsForControlEvents(1);
    // Still paused: event 1 reached the button without setting off Close.
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    controller.GetCloseButton()->SendActionsForControlEvents(64);
    EXPECT_FALSE(InWindow(controller.GetWebView()));
    EXPECT_FALSE(InWindow(controller.GetCloseButton()));
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // One pause and one resume in that order, so neither Load nor the ignored event sent a pause
    // message of its own.
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"true", "false"}));
}

TEST_F(WebViewPage, AFailedLoadShowsTheErrorPageWithTheDescription)
{
    WebViewController controller;
    controller.Load("http://example.test/");
    PlatformError error;
    error.code = -1009;
    error.localizedDescription = "The Internet connection appears to be offline.";
    // Calls the delegate directly through the page, as no real load takes place in the recording
    // kit.
    kit.lastPage->delegate.WebViewDidFailLoadWithError(error);
    EXPECT_EQ(kit.lastPage->html, "<html><center><font size=+5 color='red'>An error occurred:<br>The Internet "
                                  "connection appears to be offline.</font></center></html>");
    // The last log line shows that the error page went in as HTML text and not as another request.
    EXPECT_EQ(kit.log.back(), "LoadHTMLString base ''");

    // A description is text on the page, never markup.
    error.localizedDescription = "bad <script>alert('x')</script> & \"more\"";
    kit.lastPage->delegate.WebViewDidFailLoadWithError(error);
    // Every special character is escaped just once. Escaping ampersands after the other characters
    // would also change the ampersands those escapes had brought in.
    EXPECT_EQ(kit.lastPage->html, "<html><center><font size=+5 color='red'>An error occurred:<br>bad "
                                  "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;"
                                  "</font></center></html>");
}

TEST_F(WebViewPage, TheControllerGoingTakesItsViewsOutOfTheWindow)
{
    // Taken as a baseline because the window outlives the controller and may hold other views.
    const size_t before = GetMainWindow()->subviews.size();
    {
        WebViewController controller;
        controller.Load("http://example.test/");
        // The two added are the web view and the Close button; the end of this scope destroys the
        // controller, which must remove both.
        EXPECT_EQ(GetMainWindow()->subviews.size(), before + 2);
    }
    EXPECT_EQ(GetMainWindow()->subviews.size(), before);
}

TEST_F(WebViewPage, OnLinuxALoadFailsWithTheKitsError)
{
    // Takes out the kit from SetUp before the controller is built, so that its page comes from the
    // absent kit.
    SetWebViewKit(nullptr);
    WebViewController controller;
    controller.Load("http://example.test/");
    // The cast yields null when the page is of another type, so the assertion below has to come
    // before the first use.
    const NullWebPage* page = dynamic_cast<const NullWebPage*>(controller.GetWebView()->page.get());
    ASSERT_NE(page, nullptr);
    // Comparing with WebViewErrorHTML ties the absent kit's failure to the same page a real failed
    // load gets.
    EXPECT_EQ(page->GetHTML(), WebViewErrorHTML("Web pages cannot be shown on this system."));
}
} // namespace
