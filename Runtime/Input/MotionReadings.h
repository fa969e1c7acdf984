#pragma once
// What the input layer keeps of the motion sensors: this input frame's
// acceleration events (appended by the accelerometer's own thread, cleared
// on the main thread, so behind a lock), the current acceleration, and the
// latest gyroscope and device-motion readings. No script interface reads
// them in this system.
//
// Sections: records; the store; access.

#include <cstdint>
#include <mutex>
#include <vector>

#include "Runtime/Math/Vector3.h"

// ---- Records ---------------------------------------------------------------------------------
struct AccelerationEvent
{
    Vector3f acceleration;
    float deltaTime = 0.0f;
};

struct MotionQuaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// ---- The store ---------------------------------------------------------------------------------
class MotionReadings
{
public:
    // The accelerometer's thread: a sample in g and the sample's seconds.
    // A sample of a later input frame than the list's empties it first.
    void AddAccelerationEvent(float x, float y, float z, double timestamp);
    // The main thread: the list emptied and the current acceleration zeroed.
    void ClearAcceleration();
    // The main thread's frame pass tells the store which input frame is current.
    void SetInputFrame(std::uint32_t frame);

    std::vector<AccelerationEvent> GetAccelerationEvents() const;
    Vector3f GetAcceleration() const;

    void SetRotationRate(const Vector3f& value) { m_RotationRate = value; }
    void SetRotationRateUnbiased(const Vector3f& value) { m_RotationRateUnbiased = value; }
    void SetGravity(const Vector3f& value) { m_Gravity = value; }
    void SetUserAcceleration(const Vector3f& value) { m_UserAcceleration = value; }
    void SetAttitude(const MotionQuaternion& value) { m_Attitude = value; }
    const Vector3f& GetRotationRate() const { return m_RotationRate; }
    const Vector3f& GetRotationRateUnbiased() const { return m_RotationRateUnbiased; }
    const Vector3f& GetGravity() const { return m_Gravity; }
    const Vector3f& GetUserAcceleration() const { return m_UserAcceleration; }
    const MotionQuaternion& GetAttitude() const { return m_Attitude; }

private:
    mutable std::mutex m_Lock;
    std::vector<AccelerationEvent> m_Events;
    Vector3f m_Acceleration = Vector3f(0.0f, 0.0f, 0.0f);
    std::uint32_t m_ListFrame = 0;
    std::uint32_t m_InputFrame = 1;
    double m_PreviousTimestamp = 0.0;

    Vector3f m_RotationRate = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RotationRateUnbiased = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Gravity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_UserAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    MotionQuaternion m_Attitude;
};

// ---- Access ----------------------------------------------------------------------------------------
MotionReadings& GetMotionReadings();
