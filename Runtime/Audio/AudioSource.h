#pragma once
// AudioSource: plays an audio clip at its game object's position. Owns one
// main kit channel, a "Dry Group" and a "Wet Group" of its own (both under
// the manager's "MainMix"), and the one-shot channels. Playback, limits and
// the per-channel setters are in AudioSource.cpp; the per-update 3D work and
// the distance rolloff in AudioSource3D.cpp.
//
// The kit asks for rolloff gains inside System::update, which the manager
// calls on the main thread, so the fields the rolloff reads are only ever
// touched by one thread and need no lock.
//
// Sections: the source; the transfer.

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"

class AudioClip;
class AudioSource;

// Rolloff modes of "rolloffMode".
enum AudioRolloffMode
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

// Update passes: not chosen yet, the fixed step, the frame.
enum AudioUpdatePass
{
    kAudioPassNotChosen = 0,
    kAudioPassFixedStep = 1,
    kAudioPassFrame = 2,
};

// A one-shot channel of a source.
struct AudioOneShot
{
    AudioKit::Channel* channel = nullptr;
    AudioClip* clip = nullptr;
    float volumeScale = 1.0f;
    AudioSource* owner = nullptr;
};

// ---- The source ------------------------------------------------------------------------------------
class AudioSource : public AudioBehaviour, public AudioSourcePlayer
{
    DECLARE_OBJECT_CLASS(AudioSource, kAudioSourceClassID, AudioBehaviour)
public:
    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    DECLARE_OBJECT_SERIALIZE()
    void FinishLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- Playback (AudioSource.cpp) ----
    void Play(uint32_t delayLow = 0, uint32_t delayHigh = 0);
    void Stop();
    void Pause() override;
    bool IsPlaying() override;
    void SetAudioClip(PPtr<AudioClip> clip);
    PPtr<AudioClip> GetAudioClip() const { return m_AudioClip; }
    void SetTime(float seconds);
    void ApplyParameters();
    void SetupGroups();
    void ReleaseGroups();
    void AssignChannelGroup(AudioKit::Channel* channel);
    // Collects the filter DSPs of the game object's components (script filters made when `create`).
    bool GetFilterDSPs(std::vector<AudioKit::DSP*>& dsps, bool create);
    AudioKit::DSP* GetPlayedFilterDSP() const { return m_PlayedFilterDSP; }
    void ApplyFilters();
    void PauseOneShots();
    void UnpauseOneShots();
    static AudioSource* GetSourceFromChannel(AudioKit::Channel* channel);

    // ---- Setters ----
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPan(float pan);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetMute(bool mute);
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetBypassEffects(bool bypass);
    void SetInsideConeAngle(float angle);
    void SetOutsideConeAngle(float angle);
    void SetOutsideConeVolume(float volume);
    void SetSpread(float angle);
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    AnimationCurve& GetRolloffCurve() { return m_RolloffCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCurve; }
    AudioKit::Channel* GetChannel() override { return m_Channel; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    uint32_t GetStartPosition() const { return m_StartPosition; }
    int GetUpdatePass() const { return m_UpdatePass; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

    // ---- The 3D update and rolloff (AudioSource3D.cpp) ----
    void Update() override;
    void FixedUpdate() override;
    void UpdatePlayback();
    bool UpdateChannel3D(AudioKit::Channel* channel);
    // Gain in [0, 1] at the distance, never NaN.
    float CalculateRolloff(float distance);

    // ---- What the manager drives ----
    void PlayUndelayed() override { Play(); }
    void SetOneShotsPaused(bool paused) override;
    void StopForReuse() override { Stop(); }
    bool GetPausedFlag() override { return m_Paused; }
    // The manager's close and re-make of the system.
    void Cleanup();
    void Reload() { FinishLoad(0); }

private:
    // Calls `apply` with each one-shot record.
    template <class Apply>
    void ForEachOneShot(Apply apply);
    void ApplyMinMaxDistance();
    void ApplyConeSettings();
    void ApplyFrequency();
    // UpdateChannel3D's work on a channel known to be live.
    bool Send3DAttributes(AudioKit::Channel* channel);
    // The main channel is new: nothing is known of what it was given.
    void ForgetSentLevels()
    {
        m_SentPanLevel = m_SentSpread = -1.0f;
        m_Sent3D = false;
    }
    bool IsActiveAndEnabled() const;
    // Play without a clip: the first script filter as the main channel.
    void PlayFilter();

    AnimationCurve m_PanLevelCurve;
    AnimationCurve m_SpreadCurve;
    AnimationCurve m_RolloffCurve;
    float m_InsideConeAngle = 360.0f;
    float m_OutsideConeAngle = 360.0f;
    float m_OutsideConeVolume = 1.0f;

    PPtr<AudioClip> m_AudioClip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;

    std::vector<AudioOneShot*> m_OneShots;
    AudioKit::Channel* m_Channel = nullptr;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_PlayOnAwake = true;
    int m_UpdatePass = kAudioPassNotChosen;
    Vector3f m_LastPosition = Vector3f::zero;
    uint32_t m_StartPosition = 0;
    bool m_Paused = true;
    AudioKit::DSP* m_PlayedFilterDSP = nullptr;
    // What the main channel was last given (-1, false: nothing yet): only the
    // kit's own setters change them, so an unchanged value is not sent again.
    // Each send takes the kit's lock, which its mixer thread holds while it
    // mixes a block, and most 3D sources of a scene stand still.
    float m_SentPanLevel = -1.0f;
    float m_SentSpread = -1.0f;
    bool m_Sent3D = false;
    Vector3f m_SentPosition = Vector3f::zero;
    Vector3f m_SentVelocity = Vector3f::zero;
    Vector3f m_SentConeOrientation = Vector3f::zero;
};

DECLARE_CLASS_ENTRY(AudioSource)

// ---- The transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer("m_audioClip", m_AudioClip);
    transfer.Transfer("m_PlayOnAwake", m_PlayOnAwake, 2048);
    transfer.Align();
    transfer.Transfer("m_Volume", m_Volume);
    transfer.Transfer("m_Pitch", m_Pitch);
    transfer.Transfer("Loop", m_Loop);
    transfer.Transfer("Mute", m_Mute);
    transfer.Align();
    transfer.Transfer("Priority", m_Priority);
    transfer.Transfer("DopplerLevel", m_DopplerLevel);
    transfer.Transfer("MinDistance", m_MinDistance);
    transfer.Transfer("MaxDistance", m_MaxDistance);
    transfer.Transfer("Pan2D", m_Pan2D);
    transfer.Transfer("rolloffMode", m_RolloffMode);
    transfer.Transfer("BypassEffects", m_BypassEffects);
    transfer.Align();
    transfer.Transfer("rolloffCustomCurve", m_RolloffCurve);
    transfer.Transfer("panLevelCustomCurve", m_PanLevelCurve);
    transfer.Transfer("spreadCustomCurve", m_SpreadCurve);
}
