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

    // Without a display link (systems before 3.1) a frame starts 1/r after the
    // previous one started, r asked of the function before every frame; a
    // frame late by more than a millisecond is followed after one.
    using FrameRateFunction = int (*)();
    void SetRatePacing(FrameRateFunction rate) { m_Rate = rate; }
    bool IsRatePaced() const { return m_Rate != nullptr; }

    // Runs frames until `frame` returns false or frameCount frames have run
    // (-1: no limit). Returns the number of frames run.
    using FrameFunction = bool (*)(void* user);
    int Run(int frameCount, FrameFunction frame, void* user);

private:
    void WaitForNextTick();
    void WaitForNextRateFrame();
    static void SleepUntil(uint64_t tick);

    bool m_Paced;
    int m_FrameInterval;
    uint64_t m_NextTick;
    FrameRateFunction m_Rate = nullptr;
    uint64_t m_FrameStart = 0;
};
