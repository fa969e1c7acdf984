/*
 * Reads the monotonic clock, as nanoseconds or as seconds since the first startup query, so
 * changing the system's date shifts neither.
 */
#include "Runtime/Utilities/PlatformClock.h"

#include <time.h>

uint64_t GetAbsoluteTime()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

double GetTimeSinceStartup()
{
    // Initialised once, thread-safely, on the first call.
    static const uint64_t start = GetAbsoluteTime();
    return static_cast<double>(GetAbsoluteTime() - start) * 1e-9;
}
