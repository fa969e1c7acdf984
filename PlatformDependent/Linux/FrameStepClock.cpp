#include "PlatformDependent/Linux/FrameStepClock.h"

#include <cmath>
#include <cstdlib>

bool ParseFrameTime(const char* text, double& seconds, const char*& reason)
{
    reason = "it is not a frame length in seconds above 0 and at most 1";
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // strtod reads "nan", "inf" and hexadecimal floats too: only a finite
    // length inside the range is a frame.
    if (*end != '\0' || !std::isfinite(value) || value <= 0.0 || value > 1.0)
        return false;
    seconds = value;
    return true;
}
