#pragma once
// The Linux player's screen manager, in place of the phone's: the surface is
// headless, so its size is what the shell made it (the player settings'
// default width and height) or what a resolution change asked for.

#include "Runtime/Graphics/ScreenManager.h"

class ScreenManagerLinux : public ScreenManager
{
public:
    // Any size is accepted: the headless surface is resized to it.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    ScreenResolution GetCurrentResolution() const override { return {GetWidth(), GetHeight(), kRefreshRate}; }
    // The device's, from its machine name and content scale (SystemInformation.h).
    float GetDPI() const override;

    // The surface's size when the shell makes it.
    void SetNativeResolution(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }

    // The frame driver's rate.
    static constexpr int kRefreshRate = 60;

private:
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
};

ScreenManager* CreateScreenManagerLinux();
// The shell's step when the graphics device is made: the screen takes the
// player settings' default size (nothing without player settings).
void SetHeadlessSurfaceFromPlayerSettings();
