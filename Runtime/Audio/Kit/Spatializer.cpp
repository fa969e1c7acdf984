// The 3D update: distance gain (the rolloff callback, called here on the
// caller's thread with the kit unlocked, so it may call back into the kit),
// cones, speaker gains by direction and spread, Doppler pitch.
#include <algorithm>
#include <cmath>

#include "Runtime/Audio/Kit/SoftwareSystem.h"

namespace AudioKit
{
namespace
{
// Works out how each 3D channel sounds to the single listener. The setters store the listener and
// the scales; update then runs in three steps: it measures distances under the lock, turns them
// into gains with the lock free for the callback, and takes the lock again to have Spatialise
// apply them. Spatialise leaves speaker gains, pitch and audibility in the channel state for the
// mixer. Generations noted in the second step keep a gain from reaching a channel that was
// replaced in the meantime.
const float kSpeedOfSound = 340.0f;
const float kPi = 3.14159265358979f;

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector Sub(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}
} // namespace

Result SoftwareSystem::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // The factor multiplies the speed of sound in Spatialise: 100 makes it 34000 units a second.
    // Zero or less would leave the Doppler formula without a usable speed.
    if (distanceFactor <= 0.0f)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOK;
}

// There is one listener, index 0. A null pointer leaves that part as it was, so a caller can
// update the position alone.
Result SoftwareSystem::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                               const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (position != nullptr)
        m_ListenerPosition = *position;
    if (velocity != nullptr)
        m_ListenerVelocity = *velocity;
    if (forward != nullptr)
        m_ListenerForward = *forward;
    if (up != nullptr)
        m_ListenerUp = *up;
    return kOK;
}

Result SoftwareSystem::update()
{
    if (!m_Initialised)
        return kErrUninitialized;
    RolloffCallback rolloff;
    {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        rolloff = m_Rolloff;
        // clear keeps the capacity that init reserved for every channel, so filling these lists
        // does not allocate.
        m_RolloffQueue.clear();
        for (size_t i = 0; i < m_Channels.size(); ++i)
        {
            ChannelState& channel = m_Channels[i];
            if (!channel.active || (channel.mode & kMode3D) == 0)
                continue;
            const Vector offset = Sub(channel.position3D, m_ListenerPosition);
            m_RolloffQueue.push_back({static_cast<int>(i), std::sqrt(Dot(offset, offset))});
        }
    }
    // The callback reads engine state: on this thread, without the kit's lock.
    std::vector<std::pair<int, float>>& queue = m_RolloffQueue;
    // These lists are members used here without the lock, so one update has to finish before
    // another starts, and the callback must not call update.
    std::vector<float>& gains = m_RolloffGains;
    std::vector<uint32_t>& generations = m_RolloffGenerations;
    gains.resize(queue.size());
    generations.resize(queue.size());
    for (size_t i = 0; i < queue.size(); ++i)
    {
        Channel* handle;
        float minDistance, maxDistance;
        {
            std::lock_guard<std::recursive_mutex> guard(m_Lock);
            const ChannelState& channel = m_Channels[queue[i].first];
            handle = channel.handle;
            // Noted before the callback runs, so the last step can tell whether the slot still
            // holds the same channel.
            generations[i] = channel.generation;
            minDistance = channel.minDistance;
            maxDistance = channel.maxDistance;
        }
        const float distance = queue[i].second;
        if (rolloff != nullptr)
            gains[i] = rolloff(handle, distance);
        else
        {
            // Full gain up to minDistance, then an inverse curve that stops falling at
            // maxDistance. With minimum 1, rolloff scale 1 and distance 4 the gain is 1 / (1 + 3)
            // = 0.25; with scale 2 it is 1 / 7.
            const float d = Clamp(distance, minDistance, maxDistance);
            gains[i] = minDistance / (minDistance + m_RolloffScale * (d - minDistance));
        }
    }
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    for (size_t i = 0; i < queue.size(); ++i)
    {
        ChannelState& channel = m_Channels[queue[i].first];
        // The channel may have stopped or its slot been reused while the lock was free; the gain
        // then belongs to nobody and is dropped.
        if (channel.active && channel.generation == generations[i])
            Spatialise(channel, gains[i]);
    }
    return kOK;
}

void SoftwareSystem::Spatialise(ChannelState& channel, float distanceGain)
{
    const Vector offset = Sub(channel.position3D, m_ListenerPosition);
    const float distance = std::sqrt(Dot(offset, offset));
    // Points from listener to source. When both are at the same spot it is zero, which gives a
    // centred sound, no cone and no Doppler shift.
    const Vector direction = distance > 0.0f ? Vector{offset.x / distance, offset.y / distance, offset.z / distance} : Vector{};

    // Cone: the angle between the source's orientation and the way to the listener.
    float cone = 1.0f;
    if (channel.coneInside < 360.0f || channel.coneOutside < 360.0f)
    {
        const float length = std::sqrt(Dot(channel.coneOrientation, channel.coneOrientation));
        if (length > 0.0f && distance > 0.0f)
        {
            // The minus sign turns the direction round, to run from source to listener.
            const float cosine = -Dot(direction, channel.coneOrientation) / length;
            // Doubled because the cone settings are full widths: a listener 45 degrees off the
            // axis counts as 90. The clamp keeps rounding from pushing acos outside its domain.
            const float angle = 2.0f * std::acos(Clamp(cosine, -1.0f, 1.0f)) * 180.0f / kPi;
            // Between the cones the volume is interpolated: inside 60, outside 120, outer volume
            // 0.2 and angle 90 give 1 - 0.8 * 30 / 60 = 0.6. Testing the outer cone first means
            // equal widths never reach the division by zero.
            if (angle >= channel.coneOutside)
                cone = channel.coneOutsideVolume;
            else if (angle > channel.coneInside)
                cone = 1.0f + (channel.coneOutsideVolume - 1.0f) * (angle - channel.coneInside) /
                                  (channel.coneOutside - channel.coneInside);
        }
    }

    // Speakers: left-right position in the listener's frame, narrowed by spread.
    const Vector right = Cross(m_ListenerUp, m_ListenerForward);
    // Up (0,1,0) and forward (0,0,1) give right (1,0,0). If up and forward are parallel there is
    // no right side, and the sound is centred.
    const float rightLength = std::sqrt(Dot(right, right));
    float pan = rightLength > 0.0f ? Dot(direction, right) / rightLength : 0.0f;
    // A spread of 90 halves the pan and 180 or more centres it.
    pan *= 1.0f - Clamp(channel.spread, 0.0f, 180.0f) / 180.0f;
    // Maps pan -1..1 to 0..90 degrees, so the squares of the two gains always sum to the same
    // power. Pan 0 gives both sides about 0.707, pan 1 gives the right side everything.
    const float angle = (Clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;
    const float gain = distanceGain * cone;
    // All entries are cleared, so with more than two output channels the rest stay silent.
    for (float& g : channel.gains3D)
        g = 0.0f;
    if (m_OutputChannels == 1)
        channel.gains3D[0] = gain;
    else
    {
        channel.gains3D[0] = gain * std::cos(angle);
        channel.gains3D[1] = gain * std::sin(angle);
    }

    // Doppler: the speeds along the line between listener and source.
    const float c = kSpeedOfSound * m_DistanceFactor;
    const float scale = m_DopplerScale * channel.dopplerLevel;
    // Positive when the listener moves towards the source; the source's own speed below is
    // positive when it moves away.
    const float listenerSpeed = Dot(m_ListenerVelocity, direction) * scale;
    const float sourceSpeed = Dot(channel.velocity3D, direction) * scale;
    // A source approaching at 34 with c 340 gives 340 / 306, about 1.11. The floor on the divisor
    // covers a source approaching at or above the speed of sound, and the clamp keeps the pitch
    // between 0.1 and 10.
    channel.pitch3D = Clamp((c + listenerSpeed) / std::max(c + sourceSpeed, 0.001f), 0.1f, 10.0f);
    channel.audibility = gain;
    // A newly started channel has this false until its first pass through here, so the values
    // above are defaults until then.
    channel.spatialised = true;
}
} // namespace AudioKit
