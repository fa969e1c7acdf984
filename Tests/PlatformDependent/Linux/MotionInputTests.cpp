// The motion sensors turned into the screen orientation: vectors, the
// attitude without a motion manager, headings; the location statuses.
#include <gtest/gtest.h>

#include "PlatformDependent/Linux/MotionInput.h"

namespace
{
// Orientation 2 negates x and y, 3 gives (-y, x) and 4 gives (y, -x); 1 leaves the vector as it
// is, and so do the values 0 and 7. For 3, (0.5, 0.25) becomes (-0.25, 0.5). The inputs are exact
// in binary, so plain equality holds.
TEST(MotionInput, VectorsTurnWithTheScreenAndZStays)
{
    struct Case
    {
        int orientation;
        Vector3f expected;
    };
    const Vector3f device(0.5f, 0.25f, -1.0f);
    const Case cases[] = {
        {1, {0.5f, 0.25f, -1.0f}}, {2, {-0.5f, -0.25f, -1.0f}}, {3, {-0.25f, 0.5f, -1.0f}},
        {4, {0.25f, -0.5f, -1.0f}}, {0, {0.5f, 0.25f, -1.0f}},  {7, {0.5f, 0.25f, -1.0f}},
    };
    for (const Case& c : cases)
    {
        const Vector3f turned = ConvertToOrientation(device, c.orientation);
        EXPECT_EQ(turned.x, c.expected.x) << c.orientation;
        EXPECT_EQ(turned.y, c.expected.y) << c.orientation;
        EXPECT_EQ(turned.z, c.expected.z) << c.orientation;
    }
}

TEST(MotionInput, WithoutAMotionManagerTheAttitudeIsTheOrientations)
{
    struct Case
    {
        int orientation;
        MotionQuaternion expected;
    };
    // Each expected value is a turn about z. A quaternion and its negation describe the same
    // rotation, but the comparison is by component, so the signs matter: for 3 the negative w must
    // be kept, although (0, 0, -0.7071, 0.7071) would turn the same way.
    const Case cases[] = {
        {1, {0, 0, 0, 1}}, {2, {0, 0, 1, 0}}, {3, {0, 0, 0.70710677f, -0.70710677f}},
        {4, {0, 0, -0.70710677f, -0.70710677f}}, {9, {0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        MotionReadings readings;
        // A nonzero gravity is stored first so that the zero seen afterwards proves the null
        // sample overwrote it.
        readings.SetGravity(Vector3f(1, 2, 3));
        UpdateMotionInput(nullptr, c.orientation, readings);
        const MotionQuaternion& q = readings.GetAttitude();
        EXPECT_EQ(q.x, c.expected.x) << c.orientation;
        EXPECT_EQ(q.y, c.expected.y) << c.orientation;
        EXPECT_EQ(q.z, c.expected.z) << c.orientation;
        EXPECT_EQ(q.w, c.expected.w) << c.orientation;
        EXPECT_EQ(readings.GetGravity().x, 0.0f) << "no manager: zero readings";
    }
}

TEST(MotionInput, AMeasuredAttitudeIsMultipliedByTheOrientationsOnTheRight)
{
    MotionSample sample;
    // A quarter turn about x.
    sample.attitude[0] = 0.70710677;
    // The array is ordered x, y, z, w, so index 3 is the scalar part.
    sample.attitude[3] = 0.70710677;
    sample.rotationRate[0] = 1.0;
    MotionReadings readings;
    UpdateMotionInput(&sample, 2, readings);
    // (x, 0, 0, w) (0, 0, 1, 0) = (0, -x, w, 0).
    EXPECT_NEAR(readings.GetAttitude().x, 0.0f, 1e-7f);
    // The sign of y reveals the order of the product: with the factors swapped it would be
    // +0.7071.
    EXPECT_NEAR(readings.GetAttitude().y, -0.70710677f, 1e-7f);
    EXPECT_NEAR(readings.GetAttitude().z, 0.70710677f, 1e-7f);
    EXPECT_NEAR(readings.GetAttitude().w, 0.0f, 1e-7f);
    EXPECT_EQ(readings.GetRotationRate().x, -1.0f);
}

TEST(MotionInput, HeadingsTurnWithTheScreenAndLocationStatusesFollowUpdates)
{
    struct Case
    {
        int orientation;
        float heading;
        float expected;
    };
    // The turn adds 180 degrees for orientation 2, 90 for 3 and 270 for 4, wrapped at 360: 200 +
    // 180 = 380 gives 20.
    const Case cases[] = {{4, 10, 280}, {3, 10, 100}, {2, 10, 190}, {1, 10, 10}, {1, 359, 359}, {2, 200, 20}};
    for (const Case& c : cases)
    {
        // A fresh delegate for each case shows that a heading update alone starts the heading
        // status and leaves the location status stopped.
        LocationServiceDelegate location;
        location.DidUpdateHeading(c.heading, c.heading, Vector3f(1, 0, 5), 12.5, c.orientation);
        EXPECT_FLOAT_EQ(location.magneticHeading, c.expected) << c.orientation << " " << c.heading;
        EXPECT_FLOAT_EQ(location.trueHeading, c.expected);
        EXPECT_EQ(location.headingStatus, kLocationRunning);
        EXPECT_EQ(location.locationStatus, kLocationStopped);
    }
    LocationServiceDelegate location;
    EXPECT_FALSE(location.ShouldDisplayHeadingCalibration());
    location.DidUpdateToLocation(1e9, 52.5f, 13.25f, 34.0f, 5.0f, 8.0f);
    EXPECT_EQ(location.locationStatus, kLocationRunning);
    EXPECT_EQ(location.latitude, 52.5f);
    // One failure marks both statuses, even though this delegate never received a heading.
    location.DidFailWithError();
    EXPECT_EQ(location.locationStatus, kLocationFailed);
    EXPECT_EQ(location.headingStatus, kLocationFailed);
}

TEST(MotionInput, AccelerometerSamplesAreTurnedAndTimedFromThePreviousSample)
{
    MotionReadings readings;
    OnAccelerometerData(0.5f, 0.25f, -1.0f, 10.0, 4, readings);
    // Orientation 4 turns (0, 1, 0) into (1, 0, 0), which is the latest acceleration checked
    // below. Its delta is 10.25 - 10.0 = 0.25.
    OnAccelerometerData(0.0f, 1.0f, 0.0f, 10.25, 4, readings);
    // Both samples arrived within one input frame, so both are listed.
    const std::vector<AccelerationEvent> events = readings.GetAccelerationEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].acceleration.x, 0.25f);
    EXPECT_EQ(events[0].acceleration.y, -0.5f);
    EXPECT_EQ(events[0].deltaTime, 0.0f) << "no previous sample";
    EXPECT_EQ(events[1].deltaTime, 0.25f);
    EXPECT_EQ(readings.GetAcceleration().x, 1.0f);
    readings.SetInputFrame(2);
    OnAccelerometerData(0.0f, 0.0f, 1.0f, 10.5, 1, readings);
    EXPECT_EQ(readings.GetAccelerationEvents().size(), 1u) << "a new input frame starts a new list";
}
} // namespace
