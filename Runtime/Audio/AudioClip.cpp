// Sections: construction and loading; mode and info; creating the sound;
// channels; lengths and memory.
#include "Runtime/Audio/AudioClip.h"

#include <cstdio>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_CLASS(AudioClip, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

using namespace AudioKit;

namespace
{
// The awake mode of an object already awakened on the loading thread.
const int kAwakenedOnLoadingThread = 2;
// Sound types held compressed in memory as a compressed sample (the rest stream from memory).
const uint32_t kCompressedSampleTypes = 0x723604;
const uint32_t kBaseMode3D = kMode3DCustomRolloff | kModeMPEGSearch | kModeSoftware | kMode3D | kModeLoopNormal;
const uint32_t kBaseMode2D = kMode3DCustomRolloff | kModeMPEGSearch | kModeSoftware | kMode2D | kModeLoopNormal;

bool IsAccurateTimeType(int type)
{
    return type == kTypeIT || type == kTypeMOD || type == kTypeMPEG || type == kTypeS3M || type == kTypeXM;
}
} // namespace

// ---- Construction and loading ---------------------------------------------------------------------------
AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// The sounds go first, while m_AudioData still exists: a sound that streams from memory reads
// those bytes.
AudioClip::~AudioClip()
{
    ReleaseSounds();
    DetachDownload();
}

void AudioClip::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // With the flag set (mode 2 or 3) FinishLoadThreaded has already made the sound. Loading again
    // would release it, and a clip whose bytes CreateSoundFromSource has freed could not make
    // another.
    if ((mode & kAwakenedOnLoadingThread) == 0)
        LoadSound();
}

void AudioClip::FinishLoadThreaded()
{
    Super::FinishLoadThreaded();
    LoadSound();
}

void AudioClip::SetResourceRegion(const std::string& path, uint32_t offset, uint32_t size)
{
    m_ResourcePath = path;
    m_ResourceOffset = offset;
    m_ResourceSize = size;
}

void AudioClip::ReloadAfterSystemChange()
{
    // A sound that does not stream had its bytes freed by CreateSoundFromSource, so they must be
    // read again. A clip with a resource path just opens its file anew.
    if (m_AudioData.empty() && m_ResourcePath.empty() && IsPersistent())
        GetPersistentManager().ReloadFromDisk(this);
    LoadSound();
}

// ---- Mode and info ------------------------------------------------------------------------------------
uint32_t AudioClip::GetSoundMode() const
{
    // The order of the tests sets the precedence: external, script-created, resource file, then
    // load type. A kStreamFromDisc clip without a resource path reaches the last branch and opens
    // from memory without the stream bit.
    uint32_t mode = m_3D ? kBaseMode3D : kBaseMode2D;
    if (m_External)
        mode |= kModeCreateStream;
    else if (m_ScriptCreated)
        mode |= kModeOpenUser | (m_ScriptStream ? kModeCreateStream : 0u);
    else if (!m_ResourcePath.empty())
        mode |= kModeCreateStream;
    else if (m_LoadType == kCompressedInMemory)
    {
        // The range check keeps the shift defined. Type 9 finds bit 9 of the mask set and becomes
        // a compressed sample; type 8 finds its bit clear and streams from m_AudioData.
        const bool compressed = m_Type >= 0 && m_Type < 32 && ((kCompressedSampleTypes >> m_Type) & 1u) != 0;
        mode |= compressed ? (kModeOpenMemory | kModeCreateCompressedSample) : (kModeOpenMemory | kModeCreateStream);
    }
    else
        mode |= kModeOpenMemory;
    if (IsAccurateTimeType(m_Type))
        mode |= kModeAccurateTime;
    return mode;
}

void AudioClip::FillSoundInfo(CreateSoundExInfo& info)
{
    info = CreateSoundExInfo();
    info.size = sizeof(CreateSoundExInfo);
    info.length = static_cast<unsigned int>(m_AudioData.size());
    info.defaultFrequency = m_Frequency;
    info.channelCount = m_Channels;
    info.format = m_Format;
    info.suggestedSoundType = m_Type;
    info.userData = this;
    if (m_ScriptCreated)
    {
        // Four bytes per float: 44100 samples of 2 channels give 352800 bytes, in place of the
        // length taken from m_AudioData.
        info.length = m_ScriptSampleCount * static_cast<unsigned int>(m_Channels) * 4u;
        info.pcmReadCallback = &AudioClip::PCMReadCallback;
        info.pcmSetPosCallback = &AudioClip::PCMSetPositionCallback;
    }
    if (!m_ResourcePath.empty())
    {
        info.length = m_ResourceSize;
        info.fileOffset = m_ResourceOffset;
    }
}

// ---- Creating the sound -----------------------------------------------------------------------------------
bool AudioClip::ResourceRegionFits() const
{
    FILE* file = std::fopen(m_ResourcePath.c_str(), "rb");
    if (file == nullptr)
        return true;  // the kit reports the missing file
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    // A failed ftell gives -1 and counts as not fitting. The sum is 64-bit, since 0xFFFFFF00 +
    // 0x200 would wrap to 0x100 in 32 bits and pass for a small region.
    return size >= 0 && uint64_t(m_ResourceOffset) + m_ResourceSize <= uint64_t(size);
}

// Makes a new sound at each call and leaves m_Sound alone, so the caller must store the result,
// which may be null, and see to its release.
Sound* AudioClip::CreateSoundFromSource()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    CreateSoundExInfo info;
    FillSoundInfo(info);
    const uint32_t mode = GetSoundMode();
    if (m_ScriptCreated)
        return manager->CreateSound(GetName(), info, mode, m_UseHardware);
    if (!m_ResourcePath.empty())
    {
        // A damaged file would otherwise stream whatever follows the resource file's end.
        if (!ResourceRegionFits())
        {
            ErrorString(std::string("The audio clip '") + GetName() + "' lies beyond the end of its resource file '" +
                        m_ResourcePath + "'; it has no sound.");
            return nullptr;
        }
        return manager->CreateSound(m_ResourcePath.c_str(), info, mode, m_UseHardware);
    }
    if (m_AudioData.empty())
        return nullptr;
    // The swap below gives the memory back, which clear() would not. A stream keeps its bytes, and
    // CreateChannel relies on them to make further instances.
    Sound* sound =
        manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, mode, m_UseHardware);
    // The kit has its own copy unless it streams from these bytes.
    if ((mode & kModeCreateStream) == 0)
        std::vector<uint8_t>().swap(m_AudioData);
    return sound;
}

// Overwrites m_Sound without releasing it, so LoadSound and CreateChannel call ReleaseSounds
// first.
Sound* AudioClip::CreateSound()
{
    if (m_External)
        m_Sound = CreateExternalSound();
    else
        m_Sound = CreateSoundFromSource();
    return m_Sound;
}

bool AudioClip::LoadSound()
{
    ReleaseSounds();
    if (CreateSound() == nullptr)
        return false;
    m_LoadState = 0;
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    const bool stream = (mode & kModeCreateStream) != 0;
    if (stream && !m_UseHardware && !m_DownloadStream)
    {
        // The first instance has no channel yet, so the first CreateChannel can take it. Entry i
        // of m_InstanceSources belongs to entry i of m_StreamInstances, so the two must grow and
        // clear together.
        m_StreamInstances.push_back({m_Sound, nullptr});
        m_InstanceSources.push_back(nullptr);
    }
    SoundType type = kTypeUnknown;
    SoundFormat format = kFormatNone;
    int channels = 0, bits = 0;
    m_Sound->getFormat(&type, &format, &channels, &bits);
    // A type or format already set wins over what the sound reports; only 0 is filled in.
    // Channels, bits, frequency and the 3D flag are overwritten at each load.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0.0f;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int>(frequency);
    m_3D = (mode & kMode3D) != 0;
    // A hardware stream exists only while it plays.
    if (m_UseHardware && stream)
    {
        // The properties have been read, so the sound can go; CreateChannel makes it again. The
        // load still counts as successful with m_Sound null.
        m_Sound->release();
        m_Sound = nullptr;
    }
    return true;
}

// With instances, m_Sound only points at one of their sounds, so releasing it as well would
// release that one twice. Without them m_Sound itself is released.
void AudioClip::ReleaseSounds()
{
    if (!m_StreamInstances.empty())
    {
        for (auto& instance : m_StreamInstances)
        {
            if (instance.second != nullptr)
                instance.second->stop();
            instance.first->release();
        }
        m_StreamInstances.clear();
        m_InstanceSources.clear();
    }
    else if (m_Sound != nullptr)
        m_Sound->release();
    m_Sound = nullptr;
}

// ---- Channels ------------------------------------------------------------------------------------------------
Channel* AudioClip::CreateChannel(AudioSourcePlayer* source)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const bool stream = (GetSoundMode() & kModeCreateStream) != 0;
    Channel* channel = nullptr;
    if (stream && !m_DownloadStream)
    {
        if (m_UseHardware)
        {
            if (m_Sound != nullptr)
                m_Sound->release();
            m_Sound = CreateSoundFromSource();
            channel = m_Sound != nullptr ? manager->PlaySoundPaused(m_Sound, true) : nullptr;
        }
        else
        {
            // Looks for an instance with no channel yet or whose channel has ended. A channel
            // handed out but not yet started is paused, which also counts as in use.
            for (size_t i = 0; i < m_StreamInstances.size(); ++i)
            {
                auto& instance = m_StreamInstances[i];
                m_Sound = instance.first;
                if (instance.second != nullptr)
                {
                    bool playing = false, paused = false;
                    instance.second->isPlaying(&playing);
                    instance.second->getPaused(&paused);
                    if (playing || paused)
                        continue;
                    // Ended: the source still holding the channel lets go of it first.
                    if (m_InstanceSources[i] != nullptr)
                        m_InstanceSources[i]->StopForReuse();
                }
                // A failed play stores null here and leaves the result null, so the code below
                // tries a fresh instance and a later call can take this one again.
                instance.second = manager->PlaySoundPaused(instance.first, true);
                m_InstanceSources[i] = source;
                channel = instance.second;
                break;
            }
            if (channel == nullptr)
            {
                // No instance was free: with two channels playing, a third request adds a third
                // sound. Instances stay until ReleaseSounds, ready for reuse.
                Sound* sound = CreateSoundFromSource();
                if (sound != nullptr)
                {
                    m_Sound = sound;
                    channel = manager->PlaySoundPaused(sound, true);
                    m_StreamInstances.push_back({sound, channel});
                    m_InstanceSources.push_back(source);
                }
            }
        }
        if (channel != nullptr)
            channel->setMode(m_3D ? kMode3D : kMode2D);
        return channel;
    }
    if (stream && m_DownloadStream)
    {
        // A download stream has one sound, made afresh for each channel, so a channel handed out
        // earlier loses the sound behind it.
        ReleaseSounds();
        CreateSound();
    }
    if (m_Sound == nullptr)
        return nullptr;
    channel = manager->PlaySoundPaused(m_Sound, true);
    if (channel != nullptr)
        channel->setMode(m_3D ? kMode3D : kMode2D);
    return channel;
}

// A source may hold several instances, so the whole list is searched. Entries are cleared, not
// removed, to keep the indexes in step with m_StreamInstances.
void AudioClip::ForgetSource(AudioSourcePlayer* source)
{
    for (AudioSourcePlayer*& holder : m_InstanceSources)
        if (holder == source)
            holder = nullptr;
}

// True for a clip that is not external, even one without a sound, for which CreateChannel may
// return null. An external clip that is not loaded tries again at each call until a load succeeds.
bool AudioClip::IsReadyToPlay()
{
    if (!m_External)
        return true;
    if (m_LoadState == 0)
        return true;
    LoadSound();
    m_LoadState = m_Sound != nullptr ? 0 : 3;
    return m_Sound != nullptr;
}

// ---- Lengths and memory ----------------------------------------------------------------------------------------
float AudioClip::GetLengthSec() const
{
    if (m_QueuedPCMSource || m_Sound == nullptr)
        return 0.0f;
    unsigned int ms = 0;
    m_Sound->getLength(&ms, kTimeUnitMS);
    return ms / 1000.0f;
}

uint32_t AudioClip::GetSampleCount() const
{
    if (m_QueuedPCMSource || m_Sound == nullptr)
        return 0;
    unsigned int samples = 0;
    m_Sound->getLength(&samples, kTimeUnitPCM);
    return samples;
}

bool AudioClip::IsStreamedSound() const
{
    if (m_Sound == nullptr)
        return false;
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    return (mode & kModeCreateStream) != 0;
}

int AudioClip::GetRuntimeMemorySize() const
{
    unsigned int soundBytes = 0;
    if (m_Sound != nullptr)
        m_Sound->getMemoryUsed(&soundBytes);
    const int capacity = static_cast<int>(m_AudioData.capacity());
    switch (m_LoadType)
    {
    case kDecompressOnLoad: return static_cast<int>(soundBytes);
    case kStreamFromDisc:
    {
        AudioManager* manager = GetAudioManagerPtr();
        // The system's stream buffer size stands for the clip, however long it is; 0 without a
        // manager or system.
        unsigned int size = 0;
        if (manager != nullptr && manager->GetSystem() != nullptr)
            manager->GetSystem()->getStreamBufferSize(&size, nullptr);
        return static_cast<int>(size);
    }
    case kCompressedInMemory:
        if (m_Type == 9 || m_Type == 22)
            return capacity;
        if (m_Type == kTypeOggVorbis)
            return static_cast<int>(soundBytes) + capacity;
        return static_cast<int>(soundBytes);
    default: return 0;
    }
}
