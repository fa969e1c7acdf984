/*
 * Takes every requested size as it is, without regard to orientation, and can start from the
 * player settings' default size.
 */
#include "PlatformDependent/Linux/ScreenManagerLinux.h"

#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Misc/PlayerSettings.h"

float ScreenManagerLinux::GetDPI() const
{
    return GetScreenDPI();
}

bool ScreenManagerLinux::SetResolutionImmediate(int width, int height, bool, int)
{
    SetCurrentResolution(width, height);
    return true;
}

void ScreenManagerLinux::SetNativeResolution(int width, int height)
{
    // Later resolution requests change the current size only and leave this pair alone.
    m_NativeWidth = width;
    m_NativeHeight = height;
    SetCurrentResolution(width, height);
}

ScreenManager* CreateScreenManagerLinux() { return new ScreenManagerLinux(); }

void SetHeadlessSurfaceFromPlayerSettings()
{
    // The cast gives null for a different kind of manager as well as for none, and the size is
    // then left alone.
    ScreenManagerLinux* screen = dynamic_cast<ScreenManagerLinux*>(GetScreenManagerPtr());
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (screen != nullptr && settings != nullptr)
        screen->SetNativeResolution(settings->defaultScreenWidth, settings->defaultScreenHeight);
}
