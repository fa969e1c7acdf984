#pragma once
// AudioManager: the one owner of the audio kit's system. Starts it with the
// project's audio settings, builds the channel-group tree every sound plays
// into, drives listeners and sources once per frame and per fixed step,
// pauses with the player and creates the sounds clips use.
//
// Sections: what the manager drives; the manager; the transfer.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/Kit/AudioKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/LinkedList.h"

class AudioClip;
class GameObject;
class WWW;

// ---- What the manager drives ---------------------------------------------------------------------
// An audio source as the manager sees it; the source component implements it.
class AudioSourcePlayer
{
public:
    virtual ~AudioSourcePlayer() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Pause() = 0;
    // Plays again with no delay: resumes a paused channel and rejoins the sources list.
    virtual void PlayUndelayed() = 0;
    virtual void SetOneShotsPaused(bool paused) = 0;
    // Stops the source because a clip hands its finished channel to another.
    virtual void StopForReuse() = 0;
    virtual AudioKit::Channel* GetChannel() = 0;
    // Whether the source was asked to start paused.
    virtual bool GetPausedFlag() = 0;

    // In the sources list or the paused list; and in the scheduled list.
    ListNode<AudioSourcePlayer> sourceNode{this};
    ListNode<AudioSourcePlayer> scheduledNode{this};
    uint32_t delayHigh = 0;
    uint32_t delayLow = 0;
};

class AudioListenerPlayer
{
public:
    virtual ~AudioListenerPlayer() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    virtual void ReleaseFilters() = 0;
    virtual void ApplyFilters() = 0;
    // Where it was at its last update: the sources measure their distances to it.
    virtual AudioKit::Vector GetLastPosition() const { return AudioKit::Vector(); }

    ListNode<AudioListenerPlayer> listenerNode{this};
};

// Makes the manager's kit system; tests hand in a double. Null: the kit's own.
using AudioKitSystemCreator = AudioKit::Result (*)(AudioKit::System** system);
void SetAudioKitSystemCreator(AudioKitSystemCreator creator);

// ---- The manager ----------------------------------------------------------------------------------
class AudioManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AudioManager, kAudioManagerClassID, GlobalGameManager)
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    DECLARE_OBJECT_SERIALIZE()
    void FinishLoad(int mode) override;

    bool InitSoundSystem();
    bool InitOutput();
    void CloseSoundSystem();
    void ReloadSoundSystem();
    void Update();
    void FixedUpdate();
    void SetPause(bool paused);
    void SetVolume(float volume);
    float GetVolume() const { return m_CurrentVolume; }
    void SetListenerAttributes(const AudioKit::Vector& position, const AudioKit::Vector& velocity,
                               const AudioKit::Vector& forward, const AudioKit::Vector& up);
    AudioKit::Channel* PlaySoundPaused(AudioKit::Sound* sound, bool paused);
    // A file path (given as UTF-8), or the bytes with kModeOpenMemory.
    AudioKit::Sound* CreateSound(const char* nameOrData, AudioKit::CreateSoundExInfo& info, uint32_t mode,
                                 bool useHardware);
    // ---- Sounds from downloads and PCM queues (AudioExternalSounds.cpp) ----
    // The bytes the download has received, through the file callbacks below.
    AudioKit::Sound* CreateSoundFromDownload(WWW* download, bool is3D, int type, int format, int frequency,
                                             int channels, bool stream);
    // An endless 16-bit stream of the clip's queue.
    AudioKit::Sound* CreateQueuedPCMSound(AudioClip& clip, bool is3D);
    static AudioKit::Result DownloadFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                             void** userData);
    static AudioKit::Result DownloadFileClose(void* handle, void* userData);
    static AudioKit::Result DownloadFileRead(void* handle, void* buffer, unsigned int count, unsigned int* bytesRead,
                                             void* userData);
    static AudioKit::Result DownloadFileSeek(void* handle, unsigned int position, void* userData);
    static AudioKit::Result QueuedPCMRead(AudioKit::Sound* sound, void* data, unsigned int length);

    void AddSource(AudioSourcePlayer& source);
    void ScheduleSource(AudioSourcePlayer& source, uint32_t delayLow, uint32_t delayHigh);
    void RemoveSource(AudioSourcePlayer& source);
    void AddListener(AudioListenerPlayer& listener);
    void RemoveListener(AudioListenerPlayer& listener);
    AudioListenerPlayer* GetActiveListener();
    static int GetUpdatePass(const GameObject& gameObject);

    bool CheckKitResult(AudioKit::Result result, const char* prefix);
    // The kit's rolloff: the gain of the source that owns the channel (its
    // main channel or a one-shot), 0 for a channel of no source. The kit calls
    // it from System::update, which the manager's Update runs on the main
    // thread, so the source fields it reads never cross threads.
    // (AudioSource3D.cpp, beside the rolloff itself.)
    static float RolloffCallback(AudioKit::Channel* channel, float distance);
    static AudioKit::Result SystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void* data1,
                                           void* data2);

    AudioKit::System* GetSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetMainMixGroup() const { return m_MainMix; }
    AudioKit::ChannelGroup* GetIgnoreMixGroup() const { return m_IgnoreMix; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_Master; }
    AudioScriptBuffers* GetScriptBuffers() const { return m_ScriptBuffers.get(); }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    bool IsPaused() const { return m_IsPaused; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }

private:
    float m_Volume = 1.0f;
    float m_CurrentVolume = 1.0f;
    float m_RolloffScale = 1.0f;
    bool m_IsPaused = false;
    List<AudioSourcePlayer> m_Sources;
    List<AudioSourcePlayer> m_PausedSources;
    List<AudioListenerPlayer> m_Listeners;
    List<AudioSourcePlayer> m_ScheduledSources;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MainMix = nullptr;
    AudioKit::ChannelGroup* m_Master = nullptr;
    AudioKit::ChannelGroup* m_IgnoreMix = nullptr;
    AudioKit::ChannelGroup* m_Preview = nullptr;
    int32_t m_DefaultSpeakerMode = AudioKit::kSpeakerStereo;
    int m_ActiveSpeakerMode = AudioKit::kSpeakerStereo;
    unsigned int m_DriverCaps = 0;
    int m_ControlPanelSpeakerMode = AudioKit::kSpeakerStereo;
    int m_DSPBufferSize = 0;
    std::string m_LastErrorText;
    int m_LastErrorCode = 0;
    std::unique_ptr<AudioScriptBuffers> m_ScriptBuffers;

    friend class AudioClip;
    void RecordKitError(AudioKit::Result result);
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();

DECLARE_CLASS_ENTRY(AudioManager)

// ---- The transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Volume", m_Volume, 2048);
    transfer.Transfer("Rolloff Scale", m_RolloffScale);
    transfer.Transfer("m_SpeedOfSound", m_SpeedOfSound);
    transfer.Transfer("Doppler Factor", m_DopplerFactor);
    transfer.Transfer("Default Speaker Mode", m_DefaultSpeakerMode);
    transfer.Transfer("m_DSPBufferSize", m_DSPBufferSize);
}
