// The acceleration list is appended on the accelerometer's thread while the
// main thread clears it and moves the input frame: every append lands in
// one whole list, never in a half-cleared one (run under the thread
// sanitizer in CI's thread stage).
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Input/MotionReadings.h"

namespace
{
TEST(MotionReadings, AppendsFromAThreadDuringClearsKeepTheListWhole)
{
    MotionReadings readings;
    const int kSamples = 20000;
    std::atomic<bool> started(false);
    std::thread accelerometer([&] {
        started = true;
        for (int i = 0; i < kSamples; ++i)
            readings.AddAccelerationEvent(1.0f, 2.0f, 3.0f, 1.0 + i * 0.01);
    });
    while (!started)
        std::this_thread::yield();
    for (std::uint32_t frame = 2; frame < 2000; ++frame)
    {
        readings.SetInputFrame(frame);
        if (frame % 3 == 0)
            readings.ClearAcceleration();
        for (const AccelerationEvent& event : readings.GetAccelerationEvents())
            ASSERT_EQ(event.acceleration.y, 2.0f);
    }
    accelerometer.join();
    EXPECT_LE(readings.GetAccelerationEvents().size(), static_cast<size_t>(kSamples));
    // The list of a new frame starts with its first sample, whatever the last clear left.
    readings.SetInputFrame(5000);
    readings.AddAccelerationEvent(4.0f, 5.0f, 6.0f, 500.0);
    ASSERT_EQ(readings.GetAccelerationEvents().size(), 1u);
    EXPECT_EQ(readings.GetAcceleration().z, 6.0f);
}

TEST(MotionReadings, StartWithZerosAndAnUprightAttitude)
{
    MotionReadings readings;
    EXPECT_EQ(readings.GetAttitude().w, 1.0f);
    EXPECT_EQ(readings.GetAttitude().x, 0.0f);
    EXPECT_EQ(readings.GetGravity().z, 0.0f);
    EXPECT_TRUE(readings.GetAccelerationEvents().empty());
}
} // namespace
