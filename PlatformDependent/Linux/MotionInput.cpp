/*
 * Turns device motion, acceleration and compass readings into the axes of the current screen
 * orientation. One table row per orientation supplies the axis signs, the heading offset and the
 * attitude quaternion, so the conversions agree with each other. Motion and accelerometer values
 * are passed on to the readings object, while location and heading values stay in the delegate's
 * fields.
 */
#include "PlatformDependent/Linux/MotionInput.h"

#include <cmath>

namespace
{
const float kSqrtHalf = 0.70710677f;

// Per orientation (index 1 to 4): how x' and y' take x and y, and the
// heading adjustment in degrees.
struct OrientationRow
{
    float xFromX, xFromY, yFromX, yFromY;
    float headingOffset;
    MotionQuaternion quaternion;
};

// Indexed directly by orientation, so the order of the rows matters. Row 0 repeats portrait for
// values outside 1 to 4.
const OrientationRow kOrientations[] = {
    {1, 0, 0, 1, 0, {0, 0, 0, 1}},                         // any other value
    {1, 0, 0, 1, 0, {0, 0, 0, 1}},                         // 1 portrait
    {-1, 0, 0, -1, -180, {0, 0, 1, 0}},                    // 2 portrait upside down
    {0, -1, 1, 0, -270, {0, 0, kSqrtHalf, -kSqrtHalf}},    // 3 landscape left
    {0, 1, -1, 0, -90, {0, 0, -kSqrtHalf, -kSqrtHalf}},    // 4 landscape right
};

const OrientationRow& Row(int orientation)
{
    return kOrientations[orientation >= 1 && orientation <= 4 ? orientation : 0];
}

Vector3f FromDoubles(const double (&v)[3])
{
    return Vector3f(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

float AdjustHeading(float heading, int orientation)
{
    // The added 360 keeps the sum positive, since fmod keeps the sign of its first argument. A
    // heading of 30 in orientation 3 gives 30 + 360 - 270 = 120; without it the result would be
    // -240.
    return std::fmod(heading + 360.0f + Row(orientation).headingOffset, 360.0f);
}
} // namespace

Vector3f ConvertToOrientation(const Vector3f& v, int orientation)
{
    // The turn is about z, which therefore passes through. In orientation 3, (1, 2, 3) becomes
    // (-2, 1, 3); in orientation 4 it becomes (2, -1, 3).
    const OrientationRow& row = Row(orientation);
    return Vector3f(row.xFromX * v.x + row.xFromY * v.y, row.yFromX * v.x + row.yFromY * v.y, v.z);
}

MotionQuaternion OrientationQuaternion(int orientation)
{
    return Row(orientation).quaternion;
}

// The Hamilton product a times b. The order of the arguments matters, as swapping them flips the
// sign of the cross terms.
MotionQuaternion MultiplyQuaternions(const MotionQuaternion& a, const MotionQuaternion& b)
{
    MotionQuaternion q;
    q.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    q.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    q.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    q.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    return q;
}

void UpdateMotionInput(const MotionSample* sample, int orientation, MotionReadings& readings)
{
    const MotionSample none;
    // A null sample is replaced by a default-constructed one, so the readings are still written
    // and do not keep their previous values.
    const MotionSample& s = sample != nullptr ? *sample : none;
    readings.SetRotationRate(ConvertToOrientation(FromDoubles(s.rotationRate), orientation));
    readings.SetRotationRateUnbiased(ConvertToOrientation(FromDoubles(s.rotationRateUnbiased), orientation));
    readings.SetUserAcceleration(ConvertToOrientation(FromDoubles(s.userAcceleration), orientation));
    readings.SetGravity(ConvertToOrientation(FromDoubles(s.gravity), orientation));
    MotionQuaternion measured;
    measured.x = static_cast<float>(s.attitude[0]);
    measured.y = static_cast<float>(s.attitude[1]);
    measured.z = static_cast<float>(s.attitude[2]);
    measured.w = static_cast<float>(s.attitude[3]);
    // The other orientations use the identity quaternion, so the measured attitude is passed on
    // without a multiplication.
    const bool turned = orientation >= 2 && orientation <= 4;
    readings.SetAttitude(turned ? MultiplyQuaternions(measured, OrientationQuaternion(orientation)) : measured);
}

void OnAccelerometerData(float x, float y, float z, double timestamp, int orientation, MotionReadings& readings)
{
    const Vector3f turned = ConvertToOrientation(Vector3f(x, y, z), orientation);
    readings.AddAccelerationEvent(turned.x, turned.y, turned.z, timestamp);
}

void LocationServiceDelegate::DidUpdateToLocation(double timestamp, float newLatitude, float newLongitude,
                                                  float newAltitude, float horizontal, float vertical)
{
    // A new fix also brings the status back to running after an earlier failure.
    locationStatus = kLocationRunning;
    locationTimestamp = timestamp;
    latitude = newLatitude;
    longitude = newLongitude;
    altitude = newAltitude;
    horizontalAccuracy = horizontal;
    verticalAccuracy = vertical;
}

void LocationServiceDelegate::DidUpdateHeading(float magnetic, float trueNorth, const Vector3f& raw,
                                               double timestamp, int orientation)
{
    headingStatus = kLocationRunning;
    rawHeading = ConvertToOrientation(raw, orientation);
    magneticHeading = AdjustHeading(magnetic, orientation);
    trueHeading = AdjustHeading(trueNorth, orientation);
    headingTimestamp = timestamp;
}

void LocationServiceDelegate::DidFailWithError()
{
    // One error marks both services as failed, but the last values and timestamps stay, so a
    // reader has to check the status.
    locationStatus = kLocationFailed;
    headingStatus = kLocationFailed;
}
