// AudioSource: class, limits and life cycle; play, pause, stop; clip and
// time; groups and filters; the per-channel setters.
#include "Runtime/Audio/AudioSource.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
// Has ApplyFilters run on a source when the add-component message reaches it, so the filters of
// its game object are collected again without waiting for the next Play.
void InitializeAudioSourceClass()
{
    RegisterMessageCallback(AudioSource::kClassID, kOnDidAddComponent,
                            &MessageMethodNoParameter<AudioSource, &AudioSource::ApplyFilters>, Component::kClassID);
}

// A NaN is taken as the low end: stored limits are never NaN.
float Clamp(float value, float low, float high)
{
    // The test is negated because a comparison with NaN is false: a plain `value < low` would let
    // NaN through.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

float AtLeast(float value, float low)
{
    // NaN becomes `low` here too, but positive infinity passes, so the distance code tests for
    // finite values separately.
    return value >= low ? value : low;
}

// An empty curve gets its default keys; a single key is held to [0, 1].
void FillCurve(AnimationCurve& curve, const AnimationCurve::KeyframeType* defaults, int defaultCount)
{
    if (curve.GetKeyCount() == 0)
        curve.SetKeys(defaults, defaultCount);
    else if (curve.GetKeyCount() == 1)
    {
        // The key's time stays and only its value is limited: 1.5 becomes 1. Curves with two or
        // more keys are left as they are.
        AnimationCurve::KeyframeType key = curve.GetKey(0);
        key.value = Clamp(key.value, 0.0f, 1.0f);
        curve.SetKeys(&key, 1);
    }
}

// Reports a failed kit call and returns, so the caller carries on with its next step.
void LogKitError(Result result)
{
    if (result != kOK)
        ErrorString(std::string("Audio kit: ") + GetErrorText(result));
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(AudioSource, kConcreteClass, &InitializeAudioSourceClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

// ---- Life cycle ----------------------------------------------------------------------------------
AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    // There is no channel, group or one-shot yet, so ApplyParameters only runs the default fields
    // through the setters' limits.
    m_PanLevelCurve.SetKeys(nullptr, 0);
    ApplyParameters();
}

// A channel still playing must not name a freed source to the rolloff.
AudioSource::~AudioSource()
{
    if (m_Channel != nullptr)
    {
        m_Channel->setUserData(nullptr);
        m_Channel->stop();
    }
    // The source owns these records. A channel's user data leads to its record, so it is cleared
    // before the record is deleted.
    for (AudioOneShot* oneShot : m_OneShots)
    {
        oneShot->channel->setUserData(nullptr);
        oneShot->channel->stop();
        delete oneShot;
    }
    // The clip and a filter played by PlayFilter are told to drop this source, so neither is left
    // naming a destroyed object.
    if (AudioClip* clip = m_AudioClip.Resolve())
        clip->ForgetSource(this);
    if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(m_PlayedFilterDSP))
        filter->SetPlayer(nullptr);
}

// Only fields are written; a live channel hears of them at the next ApplyParameters. The curves
// are emptied so that CheckConsistency, called last, fills in their default keys. The cone
// settings and the start position are not reset.
void AudioSource::Reset()
{
    Super::Reset();
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_PlayOnAwake = true;
    m_RolloffCurve.SetKeys(nullptr, 0);
    m_PanLevelCurve.SetKeys(nullptr, 0);
    m_SpreadCurve.SetKeys(nullptr, 0);
    CheckConsistency();
}

// Brings the fields into range without touching a channel. The minimum distance must be settled
// before the maximum, which is derived from it.
void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = Clamp(m_Volume, 0.0f, 1.0f);
    m_Pitch = Clamp(m_Pitch, -3.0f, 3.0f);
    m_Priority = m_Priority < 0 ? 0 : m_Priority > 255 ? 255 : m_Priority;
    m_DopplerLevel = Clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = AtLeast(m_MinDistance, 0.0f);
    // A NaN or infinite maximum has no distance to stand for: the smallest one allowed.
    if (!std::isfinite(m_MinDistance))
        m_MinDistance = 0.0f;
    // The maximum is kept just above the minimum: with a minimum of 1, a maximum of 0.5 becomes
    // about 1.000001. For a large minimum such as 500 the small step is lost in float rounding and
    // the two are equal, so readers can't count on a gap.
    m_MaxDistance = AtLeast(m_MaxDistance, m_MinDistance + 1e-6f);
    if (!std::isfinite(m_MaxDistance))
        m_MaxDistance = m_MinDistance + 1e-6f;
    // Defaults for empty curves: rolloff falls from 1 to 0 over the curve's 0 to 1 range, pan
    // level is a constant 1 and spread a constant 0.
    const AnimationCurve::KeyframeType rolloff[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    const AnimationCurve::KeyframeType panLevel[] = {{0.0f, 1.0f}};
    const AnimationCurve::KeyframeType spread[] = {{0.0f, 0.0f}};
    FillCurve(m_RolloffCurve, rolloff, 2);
    FillCurve(m_PanLevelCurve, panLevel, 1);
    FillCurve(m_SpreadCurve, spread, 1);
}

// The groups come before ApplyParameters, because its SetBypassEffects step moves a channel into
// one of them. Reload passes mode 0, which matches no bit of the 0x0D mask and so keeps
// m_LastPosition.
void AudioSource::FinishLoad(int mode)
{
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (active)
        SetupGroups();
    ApplyParameters();
    if (active && (mode & 0x0D) != 0)
        if (const Transform* transform = FindComponent<Transform>(*gameObject))
            m_LastPosition = transform->GetPosition();
    Super::FinishLoad(mode);
}

void AudioSource::AddToManager()
{
    // The IsPlaying test keeps a source that is already playing from being restarted, since Play
    // stops an unpaused channel and makes a new one.
    if (m_PlayOnAwake && !IsPlaying())
        Play();
}

void AudioSource::RemoveFromManager()
{
    // A full stop, not a pause: the channel is given up, so a later Play begins again at
    // m_StartPosition.
    Stop();
}

void AudioSource::Deactivate(int mode)
{
    // Mode 1 skips the base class's work as well and keeps the groups. In the other modes the
    // groups go last, after the base class has finished.
    if (mode == 1)
        return;
    Super::Deactivate(mode);
    ReleaseGroups();
}

// Readies the source for the closing of the sound system. Stop comes first so that channels and
// filters are let go before the groups are released; Reload makes new groups afterwards if the
// game object is active.
void AudioSource::Cleanup()
{
    Stop();
    // The game object's script filters give their units back with the system.
    if (const GameObject* gameObject = GetGameObjectPtr())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (gameObject->GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
                if (auto* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i)))
                    if (void* dsp = behaviour->GetAudioCustomFilterDSP())
                        if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(static_cast<DSP*>(dsp)))
                            filter->Cleanup();
    ReleaseGroups();
}

// Both the component's own switch and an active game object are needed; a source without a game
// object counts as inactive.
bool AudioSource::IsActiveAndEnabled() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

// ---- Play, pause, stop --------------------------------------------------------------------------------
void AudioSource::Play(uint32_t delayLow, uint32_t delayHigh)
{
    // Either resumes a paused channel or builds a new one: a clip gives the channel if there is
    // one, otherwise PlayFilter does. The channel is then given its filters, owner, group,
    // parameters and start position before the manager schedules it. A disabled source is refused
    // with a warning, while a clip that is not ready is refused silently.
    AudioManager* manager = GetAudioManagerPtr();
    if (!IsActiveAndEnabled())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && !clip->IsReadyToPlay())
        return;
    if (m_Channel != nullptr)
    {
        // A paused channel goes on from where it stood, so neither the start position nor the
        // delay is used. The parameters are sent again before it is released.
        bool paused = false;
        if (m_Channel->getPaused(&paused) == kOK && paused)
        {
            ApplyParameters();
            m_Channel->setPaused(false);
            if (manager != nullptr)
                manager->AddSource(*this);
            return;
        }
        // Playing again while unpaused restarts the source. Stop also ends the one-shots and
        // detaches the filters, which ApplyFilters puts back below.
        Stop();
    }
    if (clip != nullptr)
    {
        m_Channel = clip->CreateChannel(this);
        // The m_Sent fields describe the previous channel; forgetting them keeps values from being
        // held back as already sent.
        ForgetSentLevels();
    }
    else
        PlayFilter();
    if (m_Channel == nullptr)
        return;
    ApplyFilters();
    // The cast matters: with two base classes the AudioSourcePlayer part may have a different
    // address from the AudioSource, and GetSourceFromChannel casts back from exactly this type.
    m_Channel->setUserData(static_cast<AudioSourcePlayer*>(this));
    AssignChannelGroup(m_Channel);
    ApplyParameters();
    UpdateChannel3D(m_Channel);
    // m_StartPosition counts samples, as SetTime stores it while there is no channel.
    m_Channel->setPosition(m_StartPosition, kTimeUnitPCM);
    if (manager != nullptr)
        manager->ScheduleSource(*this, delayLow, delayHigh);
    m_Paused = false;
}

// Also does its work without a main channel: one-shots are still ended and freed, filters detached
// and the manager told. Play, SetAudioClip and Cleanup rely on it to leave m_Channel null.
void AudioSource::Stop()
{
    if (m_Channel != nullptr)
        m_Channel->stop();
    m_Channel = nullptr;
    for (AudioOneShot* oneShot : m_OneShots)
    {
        oneShot->channel->stop();
        delete oneShot;
    }
    m_OneShots.clear();
    // Undoes PlayFilter: the DSP is taken out and its filter no longer names this source as its
    // player.
    if (m_PlayedFilterDSP != nullptr)
    {
        LogKitError(m_PlayedFilterDSP->remove());
        if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(m_PlayedFilterDSP))
            filter->SetPlayer(nullptr);
        m_PlayedFilterDSP = nullptr;
    }
    std::vector<DSP*> dsps;
    // Passing false collects only filters that already exist, as stopping should not make new
    // ones.
    GetFilterDSPs(dsps, false);
    for (DSP* dsp : dsps)
        LogKitError(dsp->remove());
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

// The flag is set even without a channel. One-shots keep playing; SetOneShotsPaused handles those.
void AudioSource::Pause()
{
    m_Paused = true;
    if (m_Channel != nullptr)
        m_Channel->setPaused(true);
}

bool AudioSource::IsPlaying()
{
    if (m_Channel == nullptr)
        return false;
    bool playing = false;
    m_Channel->isPlaying(&playing);
    bool paused = false;
    // A channel that can't answer this query is treated as gone, so the source is not playing.
    if (m_Channel->getPaused(&paused) != kOK)
        return false;
    // While m_Paused is clear, a channel that answers counts as playing whatever isPlaying
    // reported. That report matters only once m_Paused is set, where the channel must be both
    // playing and unpaused.
    if (!m_Paused)
        return true;
    return playing && !paused;
}

// ---- Clip and time --------------------------------------------------------------------------------------
void AudioSource::SetAudioClip(PPtr<AudioClip> clip)
{
    // Assigning the same clip again must not interrupt it. For a different one, Stop runs while
    // m_AudioClip still names the old clip, so the old channel is gone before the change.
    if (clip.GetInstanceID() == m_AudioClip.GetInstanceID())
        return;
    Stop();
    if (AudioClip* previous = m_AudioClip.Resolve())
        previous->ForgetSource(this);
    m_AudioClip = clip;
}

// A negative or NaN time starts at the beginning: the kit's positions are unsigned.
void AudioSource::SetTime(float seconds)
{
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    if (m_Channel != nullptr)
    {
        // Worked out in double, as a float can't hold every whole millisecond beyond 16777216,
        // about 4.7 hours. 1.2345 seconds gives 1234. Larger values are capped because converting
        // an out-of-range double to an unsigned integer is undefined.
        const double milliseconds = std::floor(double(seconds) * 1000.0);
        m_Channel->setPosition(milliseconds < 4294967295.0 ? static_cast<unsigned int>(milliseconds) : 0xFFFFFFFFu,
                               kTimeUnitMS);
        return;
    }
    // Without a channel the time is kept in samples for the next Play: 2.5 seconds at 44100 Hz is
    // 110250. Without a clip there is no rate to convert with, so it becomes 0.
    AudioClip* clip = m_AudioClip;
    const double samples = clip != nullptr ? std::floor(double(clip->GetFrequency()) * seconds) : 0.0;
    m_StartPosition = samples < 4294967295.0 ? static_cast<uint32_t>(samples) : 0xFFFFFFFFu;
}

// ---- Groups and filters ---------------------------------------------------------------------------------
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return;
    System* system = manager->GetSystem();
    if (m_DryGroup == nullptr)
        LogKitError(system->createChannelGroup("Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        LogKitError(system->createChannelGroup("Wet Group", &m_WetGroup));
    ChannelGroup* target = m_IgnoreListenerVolume ? manager->GetIgnoreMixGroup() : manager->GetMainMixGroup();
    if (m_DryGroup == nullptr || m_WetGroup == nullptr || target == nullptr)
        return;
    // Only the dry group's parent is checked, standing for both, since the two are always attached
    // together below. This skips the attaching when nothing has changed.
    ChannelGroup* parent = nullptr;
    if (m_DryGroup->getParentGroup(&parent) == kOK && parent == target)
        return;
    LogKitError(target->addGroup(m_DryGroup));
    LogKitError(target->addGroup(m_WetGroup));
}

void AudioSource::ReleaseGroups()
{
    if (m_DryGroup != nullptr)
        LogKitError(m_DryGroup->release());
    if (m_WetGroup != nullptr)
        LogKitError(m_WetGroup->release());
    // Null is what makes SetupGroups create new groups next time; a stale pointer would be taken
    // for a live group.
    m_DryGroup = m_WetGroup = nullptr;
}

void AudioSource::AssignChannelGroup(Channel* channel)
{
    // Filters are attached to the wet group only, so bypassing them means routing the channel to
    // the dry one. The current group is read first to avoid setting it again, and without a target
    // the channel stays where it is.
    ChannelGroup* target = m_BypassEffects ? m_DryGroup : m_WetGroup;
    ChannelGroup* current = nullptr;
    if (channel != nullptr && target != nullptr && channel->getChannelGroup(&current) == kOK && current != target)
        LogKitError(channel->setChannelGroup(target));
}

bool AudioSource::GetFilterDSPs(std::vector<DSP*>& dsps, bool create)
{
    // The list is emptied even when there is no game object, so callers can loop over it without
    // looking at the result.
    dsps.clear();
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && AudioCustomFilter::CollectDSPs(*gameObject, dsps, create);
}

// Without a clip the first filter plays by itself, as this source's own 3D
// channel; the filter knows it is this source's to stop.
void AudioSource::PlayFilter()
{
    std::vector<DSP*> dsps;
    GetFilterDSPs(dsps, true);
    // The first DSP collected is the one played. The warning below is also given when there is no
    // manager or system to play it on.
    AudioCustomFilter* filter = dsps.empty() ? nullptr : AudioCustomFilter::FromDSP(dsps.front());
    AudioManager* manager = GetAudioManagerPtr();
    if (filter == nullptr || manager == nullptr || manager->GetSystem() == nullptr)
    {
        const GameObject* gameObject = GetGameObjectPtr();
        char message[512];
        // snprintf cuts a long object name to fit the buffer and still ends the string.
        std::snprintf(message, sizeof(message),
                      "Only custom filters can be played. Please add a custom filter or an audioclip to the "
                      "audiosource (%s).",
                      gameObject != nullptr ? gameObject->GetName() : "");
        WarningStringObject(message, GetInstanceID());
        return;
    }
    filter->SetPlayer(this);
    // Remembered so that ApplyFilters leaves this DSP out of the wet group and Stop can detach it.
    // It is removed from wherever it was attached before being played as a channel.
    m_PlayedFilterDSP = dsps.front();
    LogKitError(m_PlayedFilterDSP->remove());
    Channel* channel = nullptr;
    const Result played = manager->GetSystem()->playDSP(kChannelFree, m_PlayedFilterDSP, true, &channel);
    LogKitError(played);
    // m_Channel stays null here, which is how Play learns that there is nothing to set up.
    if (played != kOK || channel == nullptr)
        return;
    m_Channel = channel;
    ForgetSentLevels();
    // There is no clip to take the mode from, and ApplyParameters sets it only with a clip, so 3D
    // is chosen here.
    LogKitError(m_Channel->setMode(kMode3D));
}

void AudioSource::ApplyFilters()
{
    // Without a wet group there is nowhere to attach filters; Play calls SetupGroups beforehand
    // for this reason.
    if (m_WetGroup == nullptr)
        return;
    std::vector<DSP*> dsps;
    GetFilterDSPs(dsps, true);
    for (DSP* dsp : dsps)
    {
        // This filter is already the source's own channel and must not also become an effect on
        // the group.
        if (dsp == m_PlayedFilterDSP)
            continue;
        // Removing before adding lets this run many times without attaching a DSP twice.
        LogKitError(dsp->remove());
        LogKitError(m_WetGroup->addDSP(dsp));
    }
}

// A one-shot channel's user data is its record with bit 0 set.
AudioSource* AudioSource::GetSourceFromChannel(Channel* channel)
{
    void* data = nullptr;
    if (channel == nullptr || channel->getUserData(&data) != kOK || data == nullptr)
        return nullptr;
    // A record holds pointers, so its address is even and bit 0 is free as a mark: a record at
    // 0x1000 is stored as 0x1001, and clearing the bit gives the address back.
    const uintptr_t bits = reinterpret_cast<uintptr_t>(data);
    if ((bits & 1u) != 0)
        return reinterpret_cast<AudioOneShot*>(bits & ~uintptr_t(1))->owner;
    return static_cast<AudioSource*>(static_cast<AudioSourcePlayer*>(data));
}

// The main channel and m_Paused are not touched.
void AudioSource::PauseOneShots()
{
    ForEachOneShot([](AudioOneShot& oneShot) { oneShot.channel->setPaused(true); });
}

void AudioSource::UnpauseOneShots()
{
    ForEachOneShot([](AudioOneShot& oneShot) { oneShot.channel->setPaused(false); });
}

void AudioSource::SetOneShotsPaused(bool paused)
{
    if (paused)
        PauseOneShots();
    else
        UnpauseOneShots();
}

// ---- Setters --------------------------------------------------------------------------------------------
template <class Apply>
void AudioSource::ForEachOneShot(Apply apply)
{
    // The callbacks use oneShot.channel without a null check, so a record needs its channel before
    // it joins the list. A callback must not add or remove records during the loop.
    for (AudioOneShot* oneShot : m_OneShots)
        apply(*oneShot);
}

// Sends the stored fields again through their own setters, so the limits and the one-shot handling
// stay in one place. Run it whenever the main channel is new.
void AudioSource::ApplyParameters()
{
    ApplyConeSettings();
    SetBypassEffects(m_BypassEffects);
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    ApplyMinMaxDistance();
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    // The clip decides between 2D and 3D. A channel from PlayFilter has no clip and keeps the mode
    // it was given there.
    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && m_Channel != nullptr)
        m_Channel->setMode(clip->Is3D() ? kMode3D : kMode2D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = Clamp(volume, 0.0f, 1.0f);
    if (m_Channel != nullptr)
        m_Channel->setVolume(m_Volume);
    // A one-shot's own scale is multiplied in: a volume of 0.5 with a scale of 0.8 gives 0.4.
    ForEachOneShot([&](AudioOneShot& oneShot) { oneShot.channel->setVolume(m_Volume * oneShot.volumeScale); });
}

// Stored as given, so a negative pitch reaches the kit as a negative
// frequency, which the kit plays backwards.
void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    // A queue's samples come at their own pace: never backwards, at most thrice as fast.
    AudioClip* clip = m_AudioClip;
    // The limited value replaces the stored one: -1 becomes 0 and remains 0 if another clip is set
    // later.
    if (clip != nullptr && clip->IsQueuedPCMSource())
        m_Pitch = Clamp(pitch, 0.0f, 3.0f);
    ApplyFrequency();
}

// The kit takes a rate, not a pitch: 1.5 on a 44100 Hz clip gives 66150. One-shots use their own
// clip's rate, and a channel without a clip is left alone, so pitch does not reach a filter played
// by itself.
void AudioSource::ApplyFrequency()
{
    AudioClip* clip = m_AudioClip;
    if (m_Channel != nullptr && clip != nullptr)
        m_Channel->setFrequency(m_Pitch * float(clip->GetFrequency()));
    ForEachOneShot([&](AudioOneShot& oneShot) {
        if (oneShot.clip != nullptr)
            oneShot.channel->setFrequency(m_Pitch * float(oneShot.clip->GetFrequency()));
    });
}

void AudioSource::SetPan(float pan)
{
    // -1 and 1 are the two ends, and 0 is the default. One-shots share the source's pan.
    m_Pan2D = Clamp(pan, -1.0f, 1.0f);
    if (m_Channel != nullptr)
        m_Channel->setPan(m_Pan2D);
    ForEachOneShot([&](AudioOneShot& oneShot) { oneShot.channel->setPan(m_Pan2D); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = Clamp(level, 0.0f, 5.0f);
    if (m_Channel != nullptr)
        m_Channel->set3DDopplerLevel(m_DopplerLevel);
    ForEachOneShot([&](AudioOneShot& oneShot) { oneShot.channel->set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    // Infinity would pass AtLeast, so values that are not finite become 0 first.
    m_MinDistance = std::isfinite(distance) ? AtLeast(distance, 0.0f) : 0.0f;
    ApplyMinMaxDistance();
}

void AudioSource::SetMaxDistance(float distance)
{
    // Unlike CheckConsistency, this allows a maximum equal to the minimum: with a minimum of 1,
    // asking for 0.2 stores 1.
    m_MaxDistance = std::isfinite(distance) ? AtLeast(distance, m_MinDistance) : m_MinDistance;
    ApplyMinMaxDistance();
}

void AudioSource::ApplyMinMaxDistance()
{
    if (m_Channel != nullptr)
        m_Channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    ForEachOneShot([&](AudioOneShot& oneShot) { oneShot.channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = priority < 0 ? 0 : priority > 255 ? 255 : priority;
    if (m_Channel != nullptr)
        m_Channel->setPriority(m_Priority);
    ForEachOneShot([&](AudioOneShot& oneShot) { oneShot.channel->setPriority(m_Priority); });
}

void AudioSource::SetMute(bool mute)
{
    // Kept apart from m_Volume, which muting does not change.
    m_Mute = mute;
    if (m_Channel != nullptr)
        m_Channel->setMute(m_Mute);
    ForEachOneShot([&](AudioOneShot& oneShot) { oneShot.channel->setMute(m_Mute); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (m_Channel != nullptr)
        m_Channel->setMode(m_Loop ? kModeLoopNormal : kModeLoopOff);
    // One-shots never take over the source's looping, as a looping one would not end by itself.
    ForEachOneShot([](AudioOneShot& oneShot) { oneShot.channel->setMode(kModeLoopOff); });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    // Switching moves the live channels between the two groups; the filters themselves stay
    // attached to the wet one.
    AssignChannelGroup(m_Channel);
    ForEachOneShot([&](AudioOneShot& oneShot) { AssignChannelGroup(oneShot.channel); });
}

void AudioSource::SetInsideConeAngle(float angle)
{
    // The angles are stored as given, with no limit; only the outside volume is clamped.
    m_InsideConeAngle = angle;
    ApplyConeSettings();
}

void AudioSource::SetOutsideConeAngle(float angle)
{
    m_OutsideConeAngle = angle;
    ApplyConeSettings();
}

void AudioSource::SetOutsideConeVolume(float volume)
{
    m_OutsideConeVolume = Clamp(volume, 0.0f, 1.0f);
    ApplyConeSettings();
}

void AudioSource::ApplyConeSettings()
{
    // The kit takes the three cone values in one call, so changing one sends all of them.
    if (m_Channel != nullptr)
        m_Channel->set3DConeSettings(m_InsideConeAngle, m_OutsideConeAngle, m_OutsideConeVolume);
    ForEachOneShot([&](AudioOneShot& oneShot) {
        oneShot.channel->set3DConeSettings(m_InsideConeAngle, m_OutsideConeAngle, m_OutsideConeVolume);
    });
}

void AudioSource::SetSpread(float angle)
{
    // Spread is kept as a fraction of a full circle, in the [0, 1] range FillCurve holds single
    // keys to: 90 degrees is stored as 0.25. The single key replaces the whole curve, so the
    // spread no longer varies with distance.
    const AnimationCurve::KeyframeType key(0.0f, Clamp(angle, 0.0f, 360.0f) / 360.0f);
    m_SpreadCurve.SetKeys(&key, 1);
}
