#pragma once
// The motion and location sensors, turned into the current screen
// orientation before they reach the input layer. This machine has no motion
// manager and no location manager: each frame's poll passes zero readings
// and the orientation's own attitude; the accelerometer handler and the
// location delegate stand ready for a platform (or a test) that calls them.
//
// Sections: orientation; the motion poll; the location delegate.

#include "Runtime/Input/MotionReadings.h"

// ---- Orientation ---------------------------------------------------------------------------------
// (x, y, z) as seen in screen orientation 1 to 4; z never changes.
Vector3f ConvertToOrientation(const Vector3f& v, int orientation);
// The orientation's quaternion; portrait's for any value but 2 to 4.
MotionQuaternion OrientationQuaternion(int orientation);
// The Hamilton product a b.
MotionQuaternion MultiplyQuaternions(const MotionQuaternion& a, const MotionQuaternion& b);

// ---- The motion poll -------------------------------------------------------------------------------
// What a motion manager measured this frame, in double precision.
struct MotionSample
{
    double rotationRate[3] = {};
    double rotationRateUnbiased[3] = {};
    double userAcceleration[3] = {};
    double gravity[3] = {};
    double attitude[4] = {0, 0, 0, 1};
};

// Once per frame on the main thread: the sample (null: no motion manager)
// into the readings, turned into the orientation.
void UpdateMotionInput(const MotionSample* sample, int orientation, MotionReadings& readings);
// The accelerometer handler (its own thread): one sample in g.
void OnAccelerometerData(float x, float y, float z, double timestamp, int orientation, MotionReadings& readings);

// ---- The location delegate ---------------------------------------------------------------------------
enum LocationServiceStatus
{
    kLocationStopped = 0,
    kLocationRunning = 2,
    kLocationFailed = 3,
};

class LocationServiceDelegate
{
public:
    void DidUpdateToLocation(double timestamp, float latitude, float longitude, float altitude,
                             float horizontalAccuracy, float verticalAccuracy);
    void DidUpdateHeading(float magneticHeading, float trueHeading, const Vector3f& raw, double timestamp,
                          int orientation);
    void DidFailWithError();
    bool ShouldDisplayHeadingCalibration() const { return false; }

    int locationStatus = kLocationStopped;
    int headingStatus = kLocationStopped;
    float desiredAccuracy = 1000.0f;
    float distanceFilter = 500.0f;
    double locationTimestamp = 0.0;
    float latitude = 0.0f, longitude = 0.0f, altitude = 0.0f, horizontalAccuracy = 0.0f, verticalAccuracy = 0.0f;
    float magneticHeading = 0.0f, trueHeading = 0.0f;
    Vector3f rawHeading = Vector3f(0.0f, 0.0f, 0.0f);
    double headingTimestamp = 0.0;
};
