/*
 * Checks how the splash screen picks its launch image from device, orientation and screen, loads
 * it from the bundle folder, and shows the activity indicator, along with the main screen size it
 * depends on. The platform folders, system information overrides, main screen size and indicator
 * are shared by the whole process. Tests that change them put them back at their end, so that
 * later tests start from the usual state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Classes/UI/MainScreen.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/Views.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
TEST(SplashScreen, TheLaunchImageOfEachDevice)
{
    // On a phone the orientation does not matter: a height of 568 adds "-568h" and a scale of 2
    // adds "@2x". On an iPad the declared orientations decide first. With none declared the
    // landscape image is taken even when upright, and with both declared the launch orientation
    // chooses.
    const struct
    {
        bool iPad;
        int orientation;
        float height;
        float scale;
        bool portrait, landscape;
        const char* name;
    } cases[] = {
        {false, 1, 568.0f, 2.0f, false, false, "Default-568h@2x"},
        {false, 3, 568.0f, 2.0f, false, false, "Default-568h@2x"},
        {false, 1, 480.0f, 2.0f, false, false, "Default@2x"},
        {false, 1, 480.0f, 1.0f, false, false, "Default"},
        {false, 1, 568.0f, 1.0f, false, false, "Default-568h"},
        // A retina iPad launched in landscape left; its bundle declares nothing.
        {true, 3, 1024.0f, 2.0f, false, false, "Default-Landscape@2x"},
        {true, 1, 1024.0f, 1.0f, false, false, "Default-Landscape"},
        // Only portrait declared: the portrait image even in landscape.
        {true, 3, 1024.0f, 1.0f, true, false, "Default-Portrait"},
        {true, 3, 1024.0f, 1.0f, true, true, "Default-Landscape"},
        {true, 2, 1024.0f, 2.0f, true, true, "Default-Portrait@2x"},
        {true, 0, 1024.0f, 1.0f, true, true, "Default-Portrait"},
    };
    for (const auto& c : cases)
    {
        LaunchImageQuery query;
        query.isIPad = c.iPad;
        query.orientation = c.orientation;
        query.screenHeight = c.height;
        query.contentScale = c.scale;
        query.supportsPortrait = c.portrait;
        query.supportsLandscape = c.landscape;
        EXPECT_EQ(LaunchImageName(query), c.name);
    }
    EXPECT_TRUE(IsIPadMachine("iPad2,5"));
    EXPECT_FALSE(IsIPadMachine("iPhone5,1"));
    // Shorter than the prefix that is looked for, so it must simply not match.
    EXPECT_FALSE(IsIPadMachine("iPa"));
}

TEST(SplashScreen, LaunchOrientationOfTheController)
{
    SplashScreenController controller;
    // Pairs of the orientation set and the launch orientation expected; 0 and 5 are no real
    // orientation and become portrait.
    const int cases[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 1}, {5, 1}};
    for (const auto& c : cases)
    {
        controller.SetInterfaceOrientation(c[0]);
        EXPECT_EQ(GetLaunchOrientation(controller), c[1]) << c[0];
    }
}

TEST(SplashScreen, TheIndicatorOfEachStyle)
{
    OvanaView view(ViewRect{0.0f, 0.0f, 320.0f, 480.0f});
    ShowActivityIndicator(&view, -1);
    EXPECT_EQ(GetActivityIndicator(), nullptr) << "style -1: no indicator";
    ShowActivityIndicator(&view, 2);
    ASSERT_NE(GetActivityIndicator(), nullptr);
    EXPECT_EQ(GetActivityIndicator()->style, 2);
    EXPECT_TRUE(GetActivityIndicator()->animating);
    EXPECT_EQ(GetActivityIndicator()->centerX, 160.0f);
    EXPECT_EQ(GetActivityIndicator()->centerY, 240.0f);
    // A second call leaves the existing indicator as it is. To change the style, hide it first.
    ShowActivityIndicator(&view, 0);
    EXPECT_EQ(GetActivityIndicator()->style, 2) << "only when there is none";
    HideActivityIndicator();
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    // Without a view an indicator is still made, with its centre left at zero.
    ShowActivityIndicator(nullptr, 0);
    EXPECT_EQ(GetActivityIndicator()->centerX, 0.0f);
    HideActivityIndicator();
}

// The image comes from the bundle folder; a missing one shows nothing
// quietly, a damaged one says so and shows nothing.
TEST(SplashScreen, TheImageIsLoadedFromTheBundleFolder)
{
    TemporaryFolder bundle;
    ASSERT_TRUE(bundle.Create("splash"));
    PlatformFolders folders = GetPlatformFolders();
    // Kept so that the real folders can be restored at the end; the bundle folder is replaced for
    // the whole process.
    const PlatformFolders saved = folders;
    folders.bundle = bundle.Path();
    SetPlatformFolders(folders);
    // The height of 568, the phone machine name and the scale of 2 below together select
    // "Default-568h@2x", the name used for the files in this test.
    SetMainScreenSize(320, 568);
    SystemInformationOverrides overrides;
    overrides.machine = "iPhone5,1";
    overrides.contentScale = 2.0f;
    SetSystemInformationOverrides(overrides);

    SplashScreen splash(GetMainScreenBounds());
    {
        // Captures just this update, so the empty log proves that the missing file was passed over
        // in silence.
        LogCapture log;
        splash.UpdateOrientation(1);
        EXPECT_EQ(splash.GetImageName(), "Default-568h@2x");
        EXPECT_TRUE(splash.GetPixels().empty());
        EXPECT_TRUE(log.Messages().empty());
    }
    Image picture(4, 2, kTexFormatRGBA32);
    // Gives each byte its own value; the largest, 31 * 7 = 217, still fits in eight bits.
    for (int i = 0; i < 4 * 2 * 4; ++i)
        picture.GetImageData()[i] = std::uint8_t(i * 7);
    ASSERT_TRUE(ConvertImageToPNGFile(picture, bundle.Path() + "/Default-568h@2x.png"));
    // On a phone landscape uses the same image name, so this update finds the file just written.
    splash.UpdateOrientation(3);
    EXPECT_EQ(splash.GetImageOrientation(), 3);
    EXPECT_EQ(splash.GetImageWidth(), 4);
    EXPECT_EQ(splash.GetImageHeight(), 2);
    EXPECT_EQ(splash.GetPixels().size(), 4u * 2u * 4u);

    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the splash reads the file. The content starts with the PNG signature but has no valid chunks
    // after it: the file exists yet cannot be decoded.
    std::ofstream(bundle.Path() + "/Default-568h@2x.png", std::ios::binary | std::ios::trunc)
        << "\x89PNG\r\n\x1a\n broken";
    {
        LogCapture log;
        splash.UpdateOrientation(1);
        EXPECT_TRUE(splash.GetPixels().empty()) << "the old image is gone too";
        EXPECT_TRUE(log.Contains("Default-568h@2x.png' cannot be read"));
    }
    SetSystemInformationOverrides(SystemInformationOverrides());
    SetMainScreenSize(0, 0);
    SetPlatformFolders(saved);
}

TEST(MainScreen, KeepsThePortraitForm)
{
    // Given in landscape, the size is turned so that the shorter side becomes the width: 640 x 480
    // reads back as 480 x 640.
    SetMainScreenSize(640, 480);
    EXPECT_EQ(GetMainScreenBounds(), (ViewRect{0.0f, 0.0f, 480.0f, 640.0f}));
    SetMainScreenSize(320, 568);
    EXPECT_EQ(GetMainScreenBounds(), (ViewRect{0.0f, 0.0f, 320.0f, 568.0f}));
    // A zero size gives empty bounds, and also clears the size for the tests that follow.
    SetMainScreenSize(0, 0);
    EXPECT_EQ(GetMainScreenBounds(), ViewRect());
}
} // namespace
