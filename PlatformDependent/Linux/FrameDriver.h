#pragma once
// The frame driver: the Linux stand-in for the phone's display link. It calls
// the frame function once per tick, either as fast as the frames run or paced
// at a 60 Hz display's refresh times an interval chosen from the target frame
// rate, and stops after a given number of frames or when a frame says so.

#include <cstdint>

class FrameDriver
{
public:
    enum : int { kDisplayRefreshRate = 60 };

    // paced false: no waiting between frames.
    explicit FrameDriver(bool paced);

    // max(1, trunc(60 / rate)) refreshes per frame; a rate below 1 counts as 60.
    static int FrameIntervalForFrameRate(int framesPerSecond);
    void SetFrameInterval(int refreshes);
    int GetFrameInterval() const { return m_FrameInterval; }
    // Seconds between frames when paced.
    double GetFramePeriod() const;

    // Runs frames until `frame` returns false or frameCount frames have run
    // (-1: no limit). Returns the number of frames run.
    using FrameFunction = bool (*)(void* user);
    int Run(int frameCount, FrameFunction frame, void* user);

private:
    void WaitForNextTick();

    bool m_Paced;
    int m_FrameInterval;
    uint64_t m_NextTick;
};
