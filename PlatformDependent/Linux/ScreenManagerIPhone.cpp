/*
 * Keeps the screen's width and height in step with the interface orientation and ties the sleep
 * timeout to the idle timer. A resolution request and a new orientation both end in
 * SetResolutionImmediate, which orders the two sides and passes the result to the render manager.
 * SetNativeResolution sets the size that requests are compared with.
 */
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"

#include <algorithm>

#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void (*gEnabledOrientationsChanged)() = nullptr;

bool IsLandscape(int orientation) { return orientation == 3 || orientation == 4; }
bool IsPortrait(int orientation) { return orientation == 1 || orientation == 2; }
} // namespace

void SetEnabledOrientationsChangedHandler(void (*handler)()) { gEnabledOrientationsChanged = handler; }

float ScreenManagerIPhone::GetDPI() const { return GetScreenDPI(); }

int ScreenManagerIPhone::GetScreenTimeout() const { return IsIdleTimerEnabled() ? kIdleTimeoutSeconds : -1; }

// The seconds are not stored, so GetScreenTimeout reports either 15 or -1.
void ScreenManagerIPhone::SetScreenTimeout(int timeout) { SetIdleTimerEnabled(timeout != -1); }

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    // Compares the sides as passed, before they are ordered below.
    const bool native = width == m_NativeWidth && height == m_NativeHeight;
    if (!native && !GetDeviceCapabilities().hasNPOTRenderTextures)
    {
        PrintfConsole("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    const int orientation = GetScreenOrientation();
    // Given 320 and 480 in either order, landscape sets 480x320 and portrait 320x480. Any other
    // orientation leaves the current size as it is.
    if (IsLandscape(orientation))
        SetCurrentResolution(std::max(width, height), std::min(width, height));
    else if (IsPortrait(orientation))
        SetCurrentResolution(std::min(width, height), std::max(width, height));
    // Reads the size back after the change, so the window takes the ordered sides.
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, float(GetWidth()), float(GetHeight())));
    return true;
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    // Negative values are as meaningless as those above 5.
    if (orientation == GetScreenOrientation() || orientation > 5 || orientation < 0)
        return;
    // The orientation must be stored first, because SetResolutionImmediate reads it to order the
    // sides.
    ScreenManager::SetScreenOrientation(orientation);
    // -1 marks a side without a request; each side falls back to the current size by itself.
    const int width = GetRequestedWidth() != -1 ? GetRequestedWidth() : GetWidth();
    const int height = GetRequestedHeight() != -1 ? GetRequestedHeight() : GetHeight();
    SetResolutionImmediate(width, height, true, kRefreshRate);
}

void ScreenManagerIPhone::RefreshEnabledOrientations()
{
    if (gEnabledOrientationsChanged != nullptr)
        gEnabledOrientationsChanged();
}

void ScreenManagerIPhone::SetNativeResolution(int width, int height)
{
    m_NativeWidth = width;
    m_NativeHeight = height;
    SetCurrentResolution(width, height);
}

ScreenManager* CreateScreenManagerIPhone() { return new ScreenManagerIPhone(); }
