#pragma once
// The host's monotonic clock, the engine's only source of real time, declared
// here and implemented by the platform layer (PlatformDependent/<host>): raw
// ticks for the frame statistics and seconds since start-up for the time
// manager and the per-frame integration budget.

#include <cstdint>

// Nanoseconds of CLOCK_MONOTONIC. One tick is one nanosecond, so sums of
// ticks need no timebase conversion.
uint64_t GetAbsoluteTime();

// Seconds since the first call of this function in the process.
double GetTimeSinceStartup();
