/*
 * Collects acceleration samples by input frame under one lock, since samples and frame changes
 * come from different threads.
 */
#include "Runtime/Input/MotionReadings.h"

void MotionReadings::AddAccelerationEvent(float x, float y, float z, double timestamp)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The first sample of a new frame drops the old list; until one arrives, the previous frame's
    // events stay readable.
    if (m_ListFrame != m_InputFrame)
    {
        m_Events.clear();
        m_Acceleration = Vector3f(0.0f, 0.0f, 0.0f);
    }
    AccelerationEvent event;
    event.acceleration = Vector3f(x, y, z);
    // Samples at 10.00 and 10.02 seconds give 0.02; the first sample has no predecessor and gives
    // 0.
    event.deltaTime = m_PreviousTimestamp > 0.0 ? static_cast<float>(timestamp - m_PreviousTimestamp) : 0.0f;
    m_Events.push_back(event);
    m_Acceleration = event.acceleration;
    m_PreviousTimestamp = timestamp;
    m_ListFrame = m_InputFrame;
}

// The previous timestamp is kept, so the next sample's delta spans the clear.
void MotionReadings::ClearAcceleration()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Events.clear();
    m_Acceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void MotionReadings::SetInputFrame(std::uint32_t frame)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_InputFrame = frame;
}

std::vector<AccelerationEvent> MotionReadings::GetAccelerationEvents() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Copied under the lock, so the caller's list does not change when samples arrive.
    return m_Events;
}

Vector3f MotionReadings::GetAcceleration() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Acceleration;
}

MotionReadings& GetMotionReadings()
{
    static MotionReadings readings;
    return readings;
}
