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

ViewRect GetMainScreenBounds() { return {0.0f, 0.0f, float(gWidth), float(gHeight)}; }

float GetMainScreenScale() { return GetContentScale(); }
