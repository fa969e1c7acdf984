#include <gtest/gtest.h>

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
