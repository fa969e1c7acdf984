#pragma once
// AudioClip: one sound asset. Holds the encoded bytes as loaded (or where
// they lie in the streamed-resource file), turns them into one kit sound
// through the audio manager, and hands paused channels of it to sources.
// The clip picks the sound's mode bits, whether its bytes must stay in
// memory, and how many sound instances a stream needs.
//
// Sections: the clip; the transfer.

#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Audio/Kit/AudioKit.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/StreamReadTransfer.h"

class AudioSourcePlayer;
class WWW;
struct MethodHandle;

// One value per sample of `format` (the kit's numbering) from the bytes
// [first, end) into `out`, as floats in [-1, 1); logs "Conversion from this
// format NOT supported" for another format.
void ConvertToFloat(int format, const uint8_t* first, const uint8_t* end, float* out);

// Load types of "m_Stream".
enum AudioClipLoadType
{
    kDecompressOnLoad = 0,
    kCompressedInMemory = 1,
    kStreamFromDisc = 2,
};

// ---- The clip ----------------------------------------------------------------------------------
class AudioClip : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioClip, kAudioClipClassID, NamedObject)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    DECLARE_OBJECT_SERIALIZE()
    void FinishLoad(int mode) override;
    void FinishLoadThreaded() override;
    int GetRuntimeMemorySize() const override;

    uint32_t GetSoundMode() const;
    void FillSoundInfo(AudioKit::CreateSoundExInfo& info);
    AudioKit::Sound* CreateSound();
    bool LoadSound();
    void ReleaseSounds();
    // The manager re-made the system: read the clip again when it holds no bytes, then load.
    void ReloadAfterSystemChange();
    // A paused channel of this clip's sound for `source` (may be null), or null.
    // The source must tell the clip it is gone (ForgetSource) before it dies.
    AudioKit::Channel* CreateChannel(AudioSourcePlayer* source);
    void ForgetSource(AudioSourcePlayer* source);
    bool IsReadyToPlay();
    float GetLengthSec() const;
    uint32_t GetSampleCount() const;
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    bool IsStreamedSound() const;

    AudioKit::Sound* GetSound() const { return m_Sound; }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetAudioData(const std::vector<uint8_t>& data) { m_AudioData = data; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format) { m_Format = format; }
    bool Is3D() const { return m_3D; }
    void Set3D(bool is3D) { m_3D = is3D; }
    bool GetUseHardware() const { return m_UseHardware; }
    void SetUseHardware(bool useHardware) { m_UseHardware = useHardware; }
    int GetLoadType() const { return m_LoadType; }
    void SetLoadType(int loadType) { m_LoadType = loadType; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetLoadState() const { return m_LoadState; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    // ---- Samples for scripts (AudioClipSamples.cpp) ----
    // `count` samples (each one value per channel) from sample `offset` on,
    // as floats; `data` holds count x channels floats.
    void GetData(float* data, uint32_t count, uint32_t offset);
    void SetData(const float* data, uint32_t count, uint32_t offset);
    // A clip whose samples a script makes: floats, read through the script
    // callbacks; a stream asks for them as it plays.
    void Init(const std::string& name, uint32_t length, int channels, int frequency, bool is3D, bool stream);
    void SetupScriptCallbacks();
    bool IsScriptCreated() const { return m_ScriptCreated; }
    // The kit's user-sound callbacks (its stream and mixer threads).
    static AudioKit::Result PCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int length);
    static AudioKit::Result PCMSetPositionCallback(AudioKit::Sound* sound, int subsound, unsigned int position,
                                                   AudioKit::TimeUnit unit);

    // ---- Sounds from downloads and PCM queues (AudioExternalSounds.cpp) ----
    // Plays the download's bytes (a stream: while they arrive): the clip is
    // the download's clip and holds a reference to it. Nothing in the player
    // attaches one; the mechanism is complete for whoever does.
    void AttachDownload(WWW& download, bool stream);
    WWW* GetDownload() const { return m_Download; }
    bool IsDownloadStream() const { return m_DownloadStream; }
    // Plays 16-bit mono samples at 22050 Hz that a producer appends.
    void SetQueuedPCMSource();
    bool IsQueuedPCMSource() const { return m_QueuedPCMSource; }
    // The producer's side, under the queue's mutex.
    void AppendQueuedPCM(const uint8_t* bytes, size_t count);
    // `count` bytes from the queue's front, or false (and nothing taken) with fewer queued.
    bool PopQueuedPCM(void* destination, size_t count);
    size_t GetQueuedPCMSize();

    // A region of a streamed-resource file.
    void SetResourceRegion(const std::string& path, uint32_t offset, uint32_t size);
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    uint32_t GetResourceOffset() const { return m_ResourceOffset; }
    uint32_t GetResourceSize() const { return m_ResourceSize; }

private:
    AudioKit::Sound* CreateSoundFromSource();
    // A download's or a PCM queue's sound (AudioExternalSounds.cpp).
    AudioKit::Sound* CreateExternalSound();
    void DetachDownload();
    bool ResourceRegionFits() const;

    int m_Frequency = 0;
    int32_t m_Type = 0;
    int32_t m_Format = 0;
    int m_Channels = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_BitsPerSample = 0;
    std::vector<uint8_t> m_AudioData;
    int m_LoadType = kDecompressOnLoad;
    uint32_t m_ResourceOffset = 0;
    uint32_t m_ResourceSize = 0;
    std::string m_ResourcePath;
    bool m_ScriptCreated = false;
    uint32_t m_ScriptSampleCount = 0;
    bool m_ScriptStream = true;
    bool m_External = false;
    bool m_QueuedPCMSource = false;
    AudioKit::Sound* m_Sound = nullptr;
    int m_LoadState = 3;
    std::vector<std::pair<AudioKit::Sound*, AudioKit::Channel*>> m_StreamInstances;
    // Who was handed each instance's channel: stopped when the ended channel is reused.
    std::vector<AudioSourcePlayer*> m_InstanceSources;
    bool m_DownloadStream = false;
    WWW* m_Download = nullptr;
    std::vector<uint8_t> m_QueuedPCM;
    std::mutex m_QueuedPCMMutex;
    // The domain and the script methods the kit's threads call.
    void* m_ScriptDomain = nullptr;
    const MethodHandle* m_PCMReaderMethod = nullptr;
    const MethodHandle* m_PCMSetPositionMethod = nullptr;
};

DECLARE_CLASS_ENTRY(AudioClip)

// ---- The transfer -----------------------------------------------------------------------------------
// A streamed clip's reader records where its bytes lie (size, then offset)
// instead of reading them; the writer always writes the bytes.
template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer("m_Format", m_Format);
    transfer.Transfer("m_Type", m_Type);
    transfer.Transfer("m_3D", m_3D);
    transfer.Transfer("m_UseHardware", m_UseHardware);
    transfer.Align();
    transfer.Transfer("m_Stream", m_LoadType);
    if constexpr (std::is_same_v<TransferFunction, StreamReadTransfer>)
    {
        if (m_LoadType == kStreamFromDisc)
        {
            m_AudioData.clear();
            transfer.SetActiveResourceImage(kStreamedResourceImageSlot);
            transfer.RecordStreamedResource(m_ResourceOffset, m_ResourceSize, m_ResourcePath);
            return;
        }
    }
    transfer.Transfer("m_AudioData", m_AudioData);
    transfer.Align();
}
