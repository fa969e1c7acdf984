/*
 * Checks how the frame loop picks its refresh interval, when it stops and that paced frames really
 * take time, using a callback that counts its calls and can end the run.
 */
#include <gtest/gtest.h>

#include "PlatformDependent/Linux/FrameDriver.h"
#include "Runtime/Utilities/PlatformClock.h"

namespace
{
TEST(FrameDriver, IntervalFollowsTheTargetFrameRate)
{
    struct Case
    {
        int framesPerSecond;
        int interval;
    };
    // The interval is 60 divided by the rate, rounded down and at least 1: 25 gives 2, and 120
    // gives 0, raised to 1.
    const Case cases[] = {{-1, 1}, {0, 1}, {1, 60}, {20, 3}, {25, 2}, {30, 2}, {59, 1}, {60, 1}, {120, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.interval, FrameDriver::FrameIntervalForFrameRate(c.framesPerSecond)) << c.framesPerSecond;
}

struct Counter
{
    int frames = 0;
    int stopAt = -1;
};

bool CountFrame(void* user)
{
    Counter& counter = *static_cast<Counter*>(user);
    ++counter.frames;
    return counter.frames != counter.stopAt;
}

TEST(FrameDriver, RunsTheAskedNumberOfFramesOrUntilAFrameStops)
{
    FrameDriver driver(false);
    Counter counted;
    EXPECT_EQ(7, driver.Run(7, &CountFrame, &counted));
    EXPECT_EQ(7, counted.frames);

    Counter stopping;
    stopping.stopAt = 3;
    // A negative count sets no limit; the frame that returns false is still counted.
    EXPECT_EQ(3, driver.Run(-1, &CountFrame, &stopping));
    EXPECT_EQ(3, stopping.frames);

    Counter none;
    EXPECT_EQ(0, driver.Run(0, &CountFrame, &none));
}

TEST(FrameDriver, PacedFramesWaitForTheirRefresh)
{
    FrameDriver driver(true);
    driver.SetFrameInterval(1);
    Counter counter;
    const uint64_t start = GetAbsoluteTime();
    driver.Run(4, &CountFrame, &counter);
    const double seconds = static_cast<double>(GetAbsoluteTime() - start) * 1e-9;
    // Three waits of a 60 Hz refresh.
    EXPECT_GE(seconds, 3.0 / 60.0 - 0.001);
}
} // namespace
