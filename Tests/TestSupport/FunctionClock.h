#pragma once
// The tests' fake clocks stay plain functions: this installs one as the
// realtime clock (null puts the platform's clock back).
#include "Runtime/Input/RealtimeClock.h"

class FunctionClock : public RealtimeClock
{
public:
    double GetTimeSinceStartup() override { return m_Read(); }
    double (*m_Read)() = nullptr;
};

inline void InstallFunctionClock(double (*read)())
{
    static FunctionClock clock;
    clock.m_Read = read;
    SetRealtimeClock(read != nullptr ? &clock : nullptr);
}

// A clock the test moves by hand (seconds since start-up), one per test
// process, and the function that reads it, for InstallFunctionClock.
inline double gManualClockNow = 0.0;
inline double ReadManualClock() { return gManualClockNow; }
