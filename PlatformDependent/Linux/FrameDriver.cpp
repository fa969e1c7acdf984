/*
 * Calls a frame function in a loop and, when paced, sleeps between calls. Pacing follows either a
 * schedule of fixed ticks or, when a rate function is set, the start time of the previous frame.
 * Run sets the starting time for both, and the first frame never waits.
 */
#include "PlatformDependent/Linux/FrameDriver.h"

#include <cerrno>
#include <cmath>
#include <ctime>

#include "Runtime/Utilities/PlatformClock.h"

namespace
{
const uint64_t kNanosecondsPerSecond = 1000000000ull;
}

FrameDriver::FrameDriver(bool paced) : m_Paced(paced), m_FrameInterval(1), m_NextTick(0) {}

int FrameDriver::FrameIntervalForFrameRate(int framesPerSecond)
{
    if (framesPerSecond < 1)
        framesPerSecond = kDisplayRefreshRate;
    // The division truncates, so 25 frames per second gives 2 refreshes, which is really 30. A
    // rate of 100 gives 0, raised to 1.
    const int interval = kDisplayRefreshRate / framesPerSecond;
    return interval < 1 ? 1 : interval;
}

void FrameDriver::SetFrameInterval(int refreshes)
{
    m_FrameInterval = refreshes < 1 ? 1 : refreshes;
}

double FrameDriver::GetFramePeriod() const
{
    return static_cast<double>(m_FrameInterval) / kDisplayRefreshRate;
}

void FrameDriver::WaitForNextTick()
{
    const uint64_t period = static_cast<uint64_t>(std::llround(GetFramePeriod() * kNanosecondsPerSecond));
    const uint64_t now = GetAbsoluteTime();
    if (m_NextTick == 0)
        m_NextTick = now;
    // Counting on from the last tick, not from now, keeps small delays from adding up. An interval
    // of 2 adds 33333333 ns.
    m_NextTick += period;
    // A frame that ran past its tick starts the next one now instead of
    // running a burst of late frames.
    if (m_NextTick <= now)
    {
        m_NextTick = now;
        return;
    }
    SleepUntil(m_NextTick);
}

void FrameDriver::SleepUntil(uint64_t tick)
{
    timespec until;
    until.tv_sec = static_cast<time_t>(tick / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(tick % kNanosecondsPerSecond);
    // The deadline is absolute, so sleeping again after a signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
    {
    }
}

void FrameDriver::WaitForNextRateFrame()
{
    const int rate = m_Rate();
    const double elapsed = static_cast<double>(GetAbsoluteTime() - m_FrameStart) / kNanosecondsPerSecond;
    // At a rate of 30, a frame that took 0.020 s leaves about 0.0133 s to sleep. One of 0.040 s is
    // about 0.0067 s late and waits 0.001 s; one less than a millisecond late does not wait.
    double sleep = 1.0 / (rate < 1 ? 1 : rate) - elapsed;
    if (sleep < -0.001)
        sleep = 0.001;
    if (sleep > 0.0)
        SleepUntil(GetAbsoluteTime() + static_cast<uint64_t>(std::llround(sleep * kNanosecondsPerSecond)));
}

int FrameDriver::Run(int frameCount, FrameFunction frame, void* user)
{
    int frames = 0;
    while (frameCount < 0 || frames < frameCount)
    {
        if (m_Paced && m_Rate != nullptr)
        {
            if (frames > 0)
                WaitForNextRateFrame();
            m_FrameStart = GetAbsoluteTime();
        }
        else if (m_Paced && frames > 0)
            WaitForNextTick();
        else if (m_Paced)
            m_NextTick = GetAbsoluteTime();
        // Counted before the call, so the frame that returns false is included in the result.
        ++frames;
        if (!frame(user))
            break;
    }
    return frames;
}
