#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/UI/DeviceOrientation.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"

namespace
{
const float kPi = 3.14159265358979f;

// A 320 x 480 point screen at scale 2 (the native 640 x 960 surface), the
// device in portrait, the views made; rotations are counted by their notifications.
class WindowAndViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layoutChanges = 0;
        observers.clear();
        posts.clear();
        savedCaps = GetDeviceCapabilities();
        GetDeviceCapabilities().hasNPOTRenderTextures = true;
        InitScreenManager(&CreateScreenManagerIPhone);
        screen = static_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
        SetEnabledOrientationsChangedHandler(&SetAutorotationPending);
        SetMainScreenSize(320, 480);
        SetDeviceOrientation(1);
        CreateWindowAndViews([this] { ++layoutChanges; });
        screen->SetNativeResolution(640, 960);
        for (const char* name : {kOvanaViewWillRotate, kOvanaViewDidRotate})
            observers.push_back(
                AddNotificationObserver(name, [this](const std::string& posted, const void*) { posts.push_back(posted); }));
    }
    void TearDown() override
    {
        for (int observer : observers)
            RemoveNotificationObserver(observer);
        ReleaseWindowAndViews();
        SetEnabledOrientationsChangedHandler(nullptr);
        ReleaseScreenManager();
        SetMainScreenSize(0, 0);
        SetDeviceOrientation(1);
        GetDeviceCapabilities() = savedCaps;
    }
    void Enable(int mask)
    {
        screen->SetOrientationEnabled(0xF, false);
        screen->SetOrientationEnabled(mask, true);
    }

    DeviceCapabilities savedCaps;
    ScreenManagerIPhone* screen = nullptr;
    int layoutChanges = 0;
    std::vector<int> observers;
    std::vector<std::string> posts;
};

// A fixed landscape request while the device is upright: the platform is
// refused autorotation and the next frame turns the GL view itself.
TEST_F(WindowAndViewsTest, AFixedRequestTurnsTheGLViewInTheNextFrame)
{
    Enable(0xF);
    screen->SetRequestedOrientation(3);
    SyncOrientationWithController(*GetSplashScreenController());
    BuildViewHierarchy(true);
    OvanaViewController& root = *GetRootViewController();
    EXPECT_FALSE(root.ShouldAutorotate());
    EXPECT_EQ(root.SupportedInterfaceOrientations(), 8);

    // Start from portrait as a script's request would leave it.
    ApplyOrientation(1, true);
    layoutChanges = 0;
    UpdateOrientation(true, true);
    EXPECT_NEAR(GetGLView()->GetTransform().rotationRadians, kPi / 2, 1e-6f);
    EXPECT_EQ(GetGLView()->GetBounds(), (ViewRect{0.0f, 0.0f, 480.0f, 320.0f}));
    EXPECT_EQ(layoutChanges, 1) << "the new size flags the surface once";
    EXPECT_EQ(GetCurrentOrientation(), 3);
    EXPECT_EQ(GetStatusBarOrientation(), 3);
    EXPECT_EQ(screen->GetWidth(), 960);
    EXPECT_EQ(screen->GetHeight(), 640);
    EXPECT_TRUE(posts.empty()) << "an in-place turn is no platform rotation";

    UpdateOrientation(true, true);
    EXPECT_EQ(layoutChanges, 1) << "nothing more once in the requested orientation";
}

TEST_F(WindowAndViewsTest, ABoundsChangeOfTheSameSizeFlagsNothing)
{
    EAGLView& view = *GetGLView();
    view.SetBounds(ViewRect{5.0f, 7.0f, 320.0f, 480.0f});
    EXPECT_EQ(layoutChanges, 0);
    view.SetBounds(ViewRect{0.0f, 0.0f, 480.0f, 320.0f});
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(view.GetSurfaceWidth(), 480.0f);
}

// The start-up sync through the splash's controller turns the views to a
// landscape request before the first frame, and a portrait one not at all.
TEST_F(WindowAndViewsTest, TheSplashSyncTakesTheStartOrientation)
{
    const struct
    {
        int requested;
        int current;
        int width, height;
        int layouts;
    } cases[] = {{3, 3, 960, 640, 1}, {1, 1, 640, 960, 0}, {5, 1, 640, 960, 0}, {4, 4, 960, 640, 1}};
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        Enable(0xF);
        screen->SetRequestedOrientation(c.requested);
        DestroySplashScreen();
        CreateSplashScreen(*GetMainWindow());
        SyncOrientationWithController(*GetSplashScreenController());
        EXPECT_EQ(GetCurrentOrientation(), c.current) << c.requested;
        EXPECT_EQ(screen->GetWidth(), c.width) << c.requested;
        EXPECT_EQ(screen->GetHeight(), c.height) << c.requested;
        EXPECT_EQ(layoutChanges, c.layouts) << c.requested;
        BuildViewHierarchy(false);
        EXPECT_EQ(GetSplashScreen(), nullptr);
        EXPECT_EQ(GetMainWindow()->rootViewController, GetRootViewController());
        EXPECT_EQ(GetCurrentOrientation(), c.current) << "the root controller agrees";
        EXPECT_FALSE(AreViewAnimationsEnabled());
    }
}

// Automatic rotation: the platform turns the views when the device turns
// to an enabled orientation, telling the controller before and after.
TEST_F(WindowAndViewsTest, AutomaticRotationFollowsTheDevice)
{
    Enable(1 | 4);
    screen->SetRequestedOrientation(5);
    SyncOrientationWithController(*GetSplashScreenController());
    BuildViewHierarchy(true);
    EXPECT_EQ(GetCurrentOrientation(), 1);
    EXPECT_TRUE(GetRootViewController()->ShouldAutorotate());

    SetDeviceOrientation(4);
    EXPECT_FALSE(AttemptRotationToDeviceOrientation(*GetRootViewController())) << "landscape right is not enabled";
    SetDeviceOrientation(3);
    EXPECT_TRUE(AttemptRotationToDeviceOrientation(*GetRootViewController()));
    EXPECT_EQ(posts, (std::vector<std::string>{kOvanaViewWillRotate, kOvanaViewDidRotate}));
    EXPECT_EQ(GetCurrentOrientation(), 3);
    EXPECT_EQ(screen->GetScreenOrientation(), 3);
    EXPECT_EQ(screen->GetWidth(), 960);
    EXPECT_EQ(GetGLView()->GetBounds().width, 480.0f);
    EXPECT_EQ(layoutChanges, 1);
    UpdateOrientation(true, true);
    EXPECT_EQ(GetCurrentOrientation(), 3) << "no in-place turn in automatic mode";
}

// Enabling an orientation while in automatic mode asks the platform once
// (from system 5.0), and the pending flag is cleared either way.
TEST_F(WindowAndViewsTest, EnablingAnOrientationInAutomaticModeReRotatesOnce)
{
    Enable(1);
    screen->SetRequestedOrientation(5);
    SyncOrientationWithController(*GetSplashScreenController());
    BuildViewHierarchy(true);
    SetDeviceOrientation(3);
    UpdateOrientation(true, true);
    EXPECT_TRUE(posts.empty()) << "landscape is not enabled yet";

    screen->SetOrientationEnabled(ScreenManager::kLandscapeLeftBit, true);
    EXPECT_TRUE(IsAutorotationPending());
    UpdateOrientation(true, true);
    EXPECT_FALSE(IsAutorotationPending());
    EXPECT_EQ(posts.size(), 2u);
    EXPECT_EQ(GetCurrentOrientation(), 3);
    UpdateOrientation(true, true);
    EXPECT_EQ(posts.size(), 2u) << "once";

    SetDeviceOrientation(1);
    screen->SetOrientationEnabled(ScreenManager::kPortraitUpsideDownBit, true);
    UpdateOrientation(false, true);
    EXPECT_FALSE(IsAutorotationPending()) << "cleared before system 5.0 too";
    EXPECT_EQ(posts.size(), 2u) << "but the platform is not asked";
}

// Before system 6.0 the controllers answer per orientation: a fixed request
// is then an orientation the platform itself turns to when the device does.
TEST_F(WindowAndViewsTest, BeforeSixTheControllerIsAskedPerOrientation)
{
    const struct
    {
        const char* version;
        bool perOrientation;
        size_t posts;
    } cases[] = {{"5.1", true, 2}, {"6.0", false, 0}, {"7.0", false, 0}};
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        SystemInformationOverrides overrides;
        overrides.systemVersion = c.version;
        SetSystemInformationOverrides(overrides);
        Enable(0xF);
        screen->SetRequestedOrientation(3);
        SetDeviceOrientation(1);
        BuildViewHierarchy(true);
        OvanaViewController& root = *GetRootViewController();
        EXPECT_EQ(root.AnswersPerOrientation(), c.perOrientation) << c.version;
        EXPECT_EQ(root.GetInterfaceOrientation(), 3) << "either way the interface starts in the request";
        ApplyOrientation(1, true);
        root.SetInterfaceOrientation(1);
        SetDeviceOrientation(3);
        AttemptRotationToDeviceOrientation(root);
        EXPECT_EQ(posts.size(), c.posts) << c.version;
        SetSystemInformationOverrides(SystemInformationOverrides());
    }
}

// The movie controller's orientation wins for one frame, then is forgotten.
TEST_F(WindowAndViewsTest, APendingOrientationIsAppliedOnce)
{
    Enable(0xF);
    screen->SetRequestedOrientation(1);
    BuildViewHierarchy(true);
    SetPendingOrientation(4);
    UpdateOrientation(true, true);
    EXPECT_EQ(GetCurrentOrientation(), 4);
    UpdateOrientation(true, true);
    EXPECT_EQ(GetCurrentOrientation(), 1) << "then the request again";
}
// A view is in one superview at most, and whichever of a view and its
// superview goes first leaves the other without a dangling link.
TEST(ViewHierarchy, OneSuperviewAtMostAndNoLinkOutlivesEitherSide)
{
    OvanaWindow* window = new OvanaWindow();
    OvanaView parent(ViewRect{0, 0, 100, 100});
    OvanaView* child = new OvanaView(ViewRect{1, 2, 3, 4});
    window->AddSubview(child);
    EXPECT_EQ(child->GetWindow(), window);
    parent.AddSubview(child);
    EXPECT_EQ(child->GetWindow(), nullptr) << "it left the window";
    EXPECT_TRUE(window->subviews.empty());
    EXPECT_EQ(child->GetSuperview(), &parent);
    delete child;
    EXPECT_TRUE(parent.GetSubviews().empty());

    OvanaView kept(ViewRect{0, 0, 10, 10});
    window->AddSubview(&kept);
    delete window;
    EXPECT_FALSE(kept.HasSuperview());
    {
        OvanaView goes(ViewRect{0, 0, 10, 10});
        goes.AddSubview(&kept);
    }
    EXPECT_FALSE(kept.HasSuperview());
    kept.SetFrame(ViewRect{5, 6, 7, 8});
    EXPECT_EQ(kept.GetFrame(), (ViewRect{5, 6, 7, 8}));
    EXPECT_EQ(kept.GetBounds(), (ViewRect{0, 0, 7, 8}));
}

// The status bar: hidden until shown, 20 points along the top edge of its
// orientation in the screen's portrait coordinates.
TEST_F(WindowAndViewsTest, TheStatusBarsFrameFollowsItsOrientation)
{
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(GetStatusBarFrame(), ViewRect());
    SetStatusBarHidden(false);
    const struct
    {
        int orientation;
        ViewRect frame;
    } cases[] = {{1, {0, 0, 320, 20}}, {2, {0, 460, 320, 20}}, {3, {0, 0, 20, 480}}, {4, {300, 0, 20, 480}}};
    for (const auto& c : cases)
    {
        ApplyOrientation(c.orientation, false);
        EXPECT_EQ(GetStatusBarFrame(), c.frame) << c.orientation;
    }
}
} // namespace
