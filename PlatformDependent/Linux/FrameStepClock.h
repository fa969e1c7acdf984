#pragma once
// The player's --frame-time clock: every frame lasts the same given length,
// however long it really took, so that moving scenes draw the same frames on
// every machine. Installed as the realtime clock (RealtimeClock.h); the
// frame loop advances it once a finished frame.

#include "Runtime/Input/RealtimeClock.h"

class FrameStepClock : public RealtimeClock
{
public:
    explicit FrameStepClock(double frameSeconds) : m_FrameSeconds(frameSeconds) {}
    // Frame n (from 0) reads n times the frame length.
    double GetTimeSinceStartup() override { return double(m_Frames) * m_FrameSeconds; }
    void FrameFinished() { ++m_Frames; }

private:
    double m_FrameSeconds;
    long long m_Frames = 0;
};

// "S": a frame length in seconds, above 0 and at most 1; false with the
// reason otherwise.
bool ParseFrameTime(const char* text, double& seconds, const char*& reason);
