// AudioSource's per-update work: the pass it updates in, forgetting ended
// channels, handing the kit each channel's position, velocity, cone, pan
// level and spread, and the distance rolloff the kit asks for.
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"

using namespace AudioKit;

namespace
{
AudioKit::Vector ToKit(const Vector3f& v)
{
    AudioKit::Vector out;
    out.x = v.x;
    out.y = v.y;
    out.z = v.z;
    return out;
}

// 1 / the step of the running pass (the fixed step inside fixed updates).
float InverseDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetInvDeltaTime() : 0.0f;
}

// A single key is read as it is; otherwise the curve at distance / max, held
// to the curve's key range.
float EvaluateAtDistance(const AnimationCurve& curve, float distance, float maxDistance)
{
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    const std::pair<float, float> range = curve.GetRange();
    float t = distance / maxDistance;
    if (!(t >= range.first))
        t = range.first;
    if (t > range.second)
        t = range.second;
    const float value = curve.Evaluate(t);
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

// ---- The pass -----------------------------------------------------------------------------------
void AudioSource::Update()
{
    if (m_UpdatePass == kAudioPassNotChosen && GetGameObjectPtr() != nullptr)
        m_UpdatePass = AudioManager::GetUpdatePass(*GetGameObjectPtr());
    if (m_UpdatePass == kAudioPassFrame)
        UpdatePlayback();
}

void AudioSource::FixedUpdate()
{
    if (m_UpdatePass == kAudioPassNotChosen && GetGameObjectPtr() != nullptr)
        m_UpdatePass = AudioManager::GetUpdatePass(*GetGameObjectPtr());
    if (m_UpdatePass == kAudioPassFixedStep)
        UpdatePlayback();
}

// ---- Channels -------------------------------------------------------------------------------------
void AudioSource::UpdatePlayback()
{
    // Checked first: most sources of a scene hold no channel, and the active
    // state is the dearer question.
    if ((m_Channel == nullptr && m_OneShots.empty()) || !IsActiveAndEnabled())
        return;
    for (size_t i = 0; i < m_OneShots.size();)
    {
        AudioOneShot* oneShot = m_OneShots[i];
        bool playing = false;
        if (oneShot->channel->isPlaying(&playing) == kOK && playing && Send3DAttributes(oneShot->channel))
        {
            ++i;
            continue;
        }
        oneShot->channel->stop();
        delete oneShot;
        m_OneShots.erase(m_OneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (m_Channel == nullptr)
        return;
    bool paused = false;
    const Result result = m_Channel->getPaused(&paused);
    if (result == kErrInvalidHandle)
    {
        // The sound has ended: the handle is dead.
        m_Channel = nullptr;
        return;
    }
    // The handle answered: it is live, no second question needed.
    if (!paused)
        Send3DAttributes(m_Channel);
}

bool AudioSource::UpdateChannel3D(Channel* channel)
{
    bool playing = false;
    if (channel == nullptr || channel->isPlaying(&playing) == kErrInvalidHandle)
        return false;
    return Send3DAttributes(channel);
}

bool AudioSource::Send3DAttributes(Channel* channel)
{
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
    if (transform == nullptr)
        return false;
    // One (cached) world matrix gives both the position and the cone direction.
    const Matrix4x4f world = transform->GetLocalToWorldMatrix();
    const Vector3f position = world.GetPosition();
    // Only a body on the source's own object gives its velocity.
    const Rigidbody* body = static_cast<const Rigidbody*>(FindComponentOfClass(*gameObject, kRigidbodyClassID));
    const Vector3f velocity = body != nullptr ? body->GetVelocity() : (position - m_LastPosition) * InverseDeltaTime();
    // The local +Z axis through the world matrix, scale included: a flattened
    // object has no cone direction.
    Vector3f forward = world.GetAxisZ();
    const float length = Magnitude(forward);
    forward = length > 1e-5f ? forward / length : Vector3f::zero;
    const AudioKit::Vector kitForward = ToKit(forward), kitPosition = ToKit(position), kitVelocity = ToKit(velocity);
    const bool main = channel == m_Channel;
    const bool known = main && m_Sent3D;
    if (!known || !(forward == m_SentConeOrientation))
        channel->set3DConeOrientation(&kitForward);
    if (!known || !(position == m_SentPosition) || !(velocity == m_SentVelocity))
        channel->set3DAttributes(&kitPosition, &kitVelocity);
    if (main)
    {
        m_Sent3D = true;
        m_SentConeOrientation = forward;
        m_SentPosition = position;
        m_SentVelocity = velocity;
    }

    AudioManager* manager = GetAudioManagerPtr();
    if (AudioListenerPlayer* listener = manager != nullptr ? manager->GetActiveListener() : nullptr)
    {
        const AudioKit::Vector ear = listener->GetLastPosition();
        const float distance = Magnitude(position - Vector3f(ear.x, ear.y, ear.z));
        const float panLevel = EvaluateAtDistance(m_PanLevelCurve, distance, m_MaxDistance);
        if (!main || panLevel != m_SentPanLevel)
            channel->set3DPanLevel(panLevel);
        if (main)
            m_SentPanLevel = panLevel;
        if (m_AudioClip.Resolve() != nullptr)
        {
            const float spread = EvaluateAtDistance(m_SpreadCurve, distance, m_MaxDistance) * 360.0f;
            if (!main || spread != m_SentSpread)
                channel->set3DSpread(spread);
            if (main)
                m_SentSpread = spread;
        }
        // The low-pass filter component whose cutoff would follow the distance
        // is not part of this engine: there is nothing to drive.
    }
    m_LastPosition = position;
    return true;
}

// ---- Rolloff ---------------------------------------------------------------------------------------
float AudioManager::RolloffCallback(Channel* channel, float distance)
{
    AudioSource* source = AudioSource::GetSourceFromChannel(channel);
    return source != nullptr ? source->CalculateRolloff(distance) : 0.0f;
}

float AudioSource::CalculateRolloff(float distance)
{
    const float minDistance = m_MinDistance;
    const float maxDistance = m_MaxDistance;
    const AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        float d = distance;
        if (minDistance < distance && scale != 1.0f)
            d = (distance - minDistance) * scale + minDistance;
        gain = minDistance / (d > 1e-6f ? d : 1e-6f);
        break;
    }
    case kRolloffLinear:
    {
        const float range = maxDistance - minDistance;
        gain = range <= 0.0f ? 1.0f : (maxDistance - distance) / range;
        break;
    }
    case kRolloffCustom:
        gain = maxDistance <= 0.0f ? 1.0f : m_RolloffCurve.Evaluate(distance / maxDistance);
        break;
    default:
        break;
    }
    // NaN (a NaN distance or curve) is silence, never a NaN gain.
    if (!(gain > 0.0f))
        return 0.0f;
    return gain < 1.0f ? gain : 1.0f;
}
