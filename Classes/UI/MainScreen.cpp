/*
 * Keeps one screen size for the process, stored as shorter side then longer side, so 1024 x 768
 * reads back as bounds of 768 x 1024.
 */
#include "Classes/UI/MainScreen.h"

#include <algorithm>

#include "PlatformDependent/Linux/SystemInformation.h"

namespace
{
int gWidth = 0;
int gHeight = 0;

} // namespace

void SetMainScreenSize(int width, int height)
{
    gWidth = std::min(width, height);
    gHeight = std::max(width, height);
}

bool SetMainScreenSizeFromSettings(int width, int height)
{
    const auto side = [](int points) { return points >= 1 && points <= 8192; };
    if (side(width) && side(height))
    {
        SetMainScreenSize(width, height);
        return true;
    }
    // Goes through the same setter, so the fallback is also stored as portrait.
    SetMainScreenSize(1024, 768);
    return false;
}

ViewRect GetMainScreenBounds() { return {0.0f, 0.0f, float(gWidth), float(gHeight)}; }

float GetMainScreenScale() { return GetContentScale(); }
