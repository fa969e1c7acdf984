#pragma once
// The phone's screen manager: the screen's size follows the interface
// orientation (landscape means width >= height), resolution changes the
// graphics hardware cannot render are refused, and the sleep timeout is the
// platform's idle timer. The shell gives it the surface's size when the
// graphics device is made (SetNativeResolution).

#include "Runtime/Graphics/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    // The size is swapped to the screen orientation; refused (false, with the
    // message) when it is not the native size and render textures must have
    // power-of-two sizes. Full screen and the refresh rate are not used.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    ScreenResolution GetCurrentResolution() const override { return {GetWidth(), GetHeight(), kRefreshRate}; }
    // 15 seconds while the platform's idle timer runs, -1 (never) while it
    // is disabled (SystemInformation.h).
    int GetScreenTimeout() const override;
    // Only -1 disables the idle timer.
    void SetScreenTimeout(int timeout) override;
    // The device's, from its machine name and content scale (SystemInformation.h).
    float GetDPI() const override;
    // Nothing for the current orientation or one above 5; else the
    // orientation is taken and the requested (or current) size set again.
    void SetScreenOrientation(int orientation) override;
    // The enabled orientations are about to change: the views must ask the
    // platform to re-evaluate its rotation (the handler the shell installs).
    void RefreshEnabledOrientations() override;

    // The surface's size when the graphics device is made: native and current.
    void SetNativeResolution(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }

    // The frame driver's rate.
    static constexpr int kRefreshRate = 60;
    static constexpr int kIdleTimeoutSeconds = 15;

private:
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
};

ScreenManager* CreateScreenManagerIPhone();
// The views' hook for RefreshEnabledOrientations (null: none). The shell sits
// above this manager, so it installs itself here.
void SetEnabledOrientationsChangedHandler(void (*handler)());
