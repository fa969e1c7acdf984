#pragma once
// The object model started once per test process with this area's classes,
// and a clock that the tests move by hand.

#include "Runtime/Input/TimeManager.h"

// The key code of the first mouse button.
const int kMouse0 = 323;

// Seconds since start-up as the time manager sees them.
void SetFakeClock(double seconds);
void AdvanceFakeClock(double seconds);
double FakeClockNow();

// A fresh time manager in slot 7 for each test, made at fake time 0.
class TimeManagerFixture
{
public:
    TimeManagerFixture();
    ~TimeManagerFixture();
    TimeManagerFixture(const TimeManagerFixture&) = delete;
    TimeManagerFixture& operator=(const TimeManagerFixture&) = delete;

    TimeManager& time() const { return *m_TimeManager; }
    // One frame that took `seconds` of real time: Update, then every fixed
    // step granted; returns how many.
    int RunFrame(double seconds);

private:
    TimeManager* m_TimeManager;
};
