// Sounds from outside a file: a clip that plays the bytes a web download has
// received so far, through file callbacks the kit calls instead of a file
// system, and a clip fed 16-bit samples through a byte queue. The callbacks
// run on the kit's threads: the download's bytes are read under its
// partial-data lock, the queue under the clip's mutex.
//
// Sections: the download's file; sounds from downloads; the PCM queue; the
// clip's side.
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Network/WWW.h"

using namespace AudioKit;

// ---- The download's file ------------------------------------------------------------------------------
namespace
{
const uint32_t kModeIgnoreTags = 0x2000000;
const unsigned int kDownloadDecodeBufferSize = 16384;
const unsigned int kQueuedPCMDecodeBufferSize = 4096;

// What the open callback makes and the close callback frees.
struct DownloadFileRecord
{
    uint8_t flag = 0;
    // Not owned: neither opening nor closing the file touches the download's reference count. The
    // clip's reference from AttachDownload is the one taken in this code.
    WWW* download = nullptr;
    // The next byte to read, counted from the start of the body. It can lie beyond what has
    // arrived after a seek ahead.
    uint32_t position = 0;
    // Fixed when the file is opened and not renewed as more arrives. It is both the size told to
    // the kit and the furthest position a seek accepts.
    uint32_t estimatedSize = 0;
};

// The whole body's size from what has arrived and the share that is.
// Without a share (none known yet) the bytes received are all there is to
// go on: dividing by it would give infinity, which no size holds.
uint32_t EstimateSize(size_t received, float progress)
{
    // Worked out in double because the estimate can pass 32 bits. With 1000 bytes received at a
    // progress of 0.25 it gives 4000; at 0 it stays 1000.
    double estimate = double(received);
    if (progress > 0.0f && progress <= 1.0f)
        estimate = std::trunc(double(received) * (1.0 / double(progress)));
    if (estimate < double(received))
        estimate = double(received);
    // Held at the 32-bit maximum before the cast, which is undefined for a double that doesn't
    // fit.
    return estimate >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                                     : static_cast<uint32_t>(estimate);
}
} // namespace

Result AudioManager::DownloadFileOpen(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    // The name is not text: CreateSoundFromDownload passes the WWW object's address in its place,
    // and this turns it back. These callbacks only work for sounds made there.
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr || fileSize == nullptr || handle == nullptr || userData == nullptr)
        return kErrInvalidParam;
    // Held while the size and progress are read, so the estimate comes from one state of the
    // download.
    download->LockPartialData();
    const size_t received = download->GetPartialData() != nullptr ? download->GetPartialSize() : 0;
    // With no bytes there is nothing to estimate from. It leaves before the record is made, so a
    // failed open has nothing to free.
    if (received == 0)
    {
        download->UnlockPartialData();
        return kErrNotReady;
    }
    DownloadFileRecord* record = new DownloadFileRecord();
    record->download = download;
    record->estimatedSize = EstimateSize(received, download->GetProgress());
    download->UnlockPartialData();
    *fileSize = record->estimatedSize;
    *handle = download;
    *userData = record;
    return kOK;
}

Result AudioManager::DownloadFileClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return kErrInvalidParam;
    // Frees only the record from the open. The download stays, and deleting a null record does
    // nothing.
    delete static_cast<DownloadFileRecord*>(userData);
    return kOK;
}

// Copies what has arrived from the record's position and moves it on. The kit's buffer must hold
// `count` bytes.
Result AudioManager::DownloadFileRead(void* handle, void* buffer, unsigned int count, unsigned int* bytesRead,
                                      void* userData)
{
    DownloadFileRecord* record = static_cast<DownloadFileRecord*>(userData);
    if (handle == nullptr || record == nullptr || bytesRead == nullptr || (buffer == nullptr && count != 0))
        return kErrInvalidParam;
    *bytesRead = 0;
    WWW& download = *static_cast<WWW*>(handle);
    // The data pointer is fetched again on each read and used only until the unlock, since the
    // download's buffer may move as it grows.
    download.LockPartialData();
    const uint8_t* data = download.GetPartialData();
    const size_t received = data != nullptr ? download.GetPartialSize() : 0;
    // A seek may have gone ahead of the data, for example to 5000 with 3000 received. Beyond
    // reporting that, the test keeps the subtraction below from wrapping to a huge size.
    if (record->position > received)
    {
        download.UnlockPartialData();
        return kErrNotReady;
    }
    const size_t available = received - record->position;
    const unsigned int copied = static_cast<unsigned int>(available < count ? available : count);
    if (copied != 0)
        std::memcpy(buffer, data + record->position, copied);
    download.UnlockPartialData();
    record->position += copied;
    *bytesRead = copied;
    // End of file here means fewer bytes than asked for, whether the body is finished or still
    // coming. Asked for 8192 with 3000 there, it copies 3000, and the next read goes on from
    // position 3000.
    return copied < count ? kErrFileEOF : kOK;
}

Result AudioManager::DownloadFileSeek(void* handle, unsigned int position, void* userData)
{
    DownloadFileRecord* record = static_cast<DownloadFileRecord*>(userData);
    if (handle == nullptr || record == nullptr)
        return kErrInvalidParam;
    // A download stream plays as the bytes come: it never goes back.
    const AudioClip* clip = static_cast<WWW*>(handle)->GetAudioClip();
    // The clip is reached through the download, so this depends on AttachDownload having set it.
    // Without a clip the seek is judged by the size alone.
    if (clip != nullptr && clip->IsDownloadStream())
        return kErrFileCouldNotSeek;
    // Measured against the estimate, not the bytes received, so a position not yet downloaded is
    // accepted and DownloadFileRead answers not ready until it arrives.
    if (position > record->estimatedSize)
        return kErrFileCouldNotSeek;
    record->position = position;
    return kOK;
}

// ---- Sounds from downloads ----------------------------------------------------------------------------
Sound* AudioManager::CreateSoundFromDownload(WWW* download, bool is3D, int type, int format, int frequency,
                                             int channels, bool stream)
{
    if (m_System == nullptr || download == nullptr)
        return nullptr;
    CreateSoundExInfo info;
    // Clears the fields not set below, so the kit sees no leftovers. The size must be filled in
    // after this, or it would be wiped.
    std::memset(&info, 0, sizeof(info));
    info.size = sizeof(info);
    info.decodeBufferSize = kDownloadDecodeBufferSize;
    info.suggestedSoundType = type;
    info.format = format;
    info.defaultFrequency = frequency;
    info.channelCount = channels;
    info.fileOpen = &AudioManager::DownloadFileOpen;
    info.fileClose = &AudioManager::DownloadFileClose;
    info.fileRead = &AudioManager::DownloadFileRead;
    info.fileSeek = &AudioManager::DownloadFileSeek;
    info.userData = download;
    uint32_t mode = kMode3DCustomRolloff | kModeLoopNormal | (type == kTypeRaw ? kModeOpenRaw : 0u);
    mode |= is3D ? (kMode3D | kModeSoftware) : (kMode2D | kModeSoftware);
    // The two modes exclude each other here: MPEG data gets the search, and the other types ignore
    // tags.
    mode |= type == kTypeMPEG ? kModeMPEGSearch : kModeIgnoreTags;
    mode |= stream ? kModeCreateStream : kModeCreateSample;
    Sound* sound = nullptr;
    // The download's address travels as the file name and comes back in DownloadFileOpen. The
    // download has to outlive the sound, whose callbacks keep using it.
    const Result result = m_System->createSound(reinterpret_cast<const char*>(download), mode, &info, &sound);
    if (result != kOK)
    {
        RecordKitError(result);
        return nullptr;
    }
    // The sound is created with the loop mode and then set not to loop, so looping is off when the
    // caller receives it.
    sound->setMode(kModeLoopOff);
    return sound;
}

// ---- The PCM queue ---------------------------------------------------------------------------------------
Sound* AudioManager::CreateQueuedPCMSound(AudioClip& clip, bool is3D)
{
    if (m_System == nullptr)
        return nullptr;
    CreateSoundExInfo info;
    std::memset(&info, 0, sizeof(info));
    info.size = sizeof(info);
    info.length = 0;
    info.decodeBufferSize = kQueuedPCMDecodeBufferSize;
    info.format = kFormatPCM16;
    // The rate and channels are read from the clip now, so they must be set before this call;
    // CreateExternalSound does that just ahead of it.
    info.defaultFrequency = clip.GetFrequency();
    info.channelCount = clip.GetChannelCount();
    info.pcmReadCallback = &AudioManager::QueuedPCMRead;
    // QueuedPCMRead casts this back to the clip, so the sound must be released before the clip
    // goes away.
    info.userData = &clip;
    const uint32_t mode = kMode3DCustomRolloff | kModeIgnoreTags | kModeOpenUser | kModeCreateStream | kModeSoftware |
                          (is3D ? kMode3D : kMode2D) | kModeLoopNormal;
    Sound* sound = nullptr;
    const Result result = m_System->createSound(nullptr, mode, &info, &sound);
    if (result != kOK)
    {
        RecordKitError(result);
        return nullptr;
    }
    sound->setMode(kModeLoopOff);
    return sound;
}

Result AudioManager::QueuedPCMRead(Sound* sound, void* data, unsigned int length)
{
    void* user = nullptr;
    if (sound == nullptr || sound->getUserData(&user) != kOK || user == nullptr)
        return kErrNotReady;
    // All or nothing: when the queue is shorter than the request, the kit gets not ready and its
    // buffer isn't touched.
    return static_cast<AudioClip*>(user)->PopQueuedPCM(data, length) ? kOK : kErrNotReady;
}

// ---- The clip's side ---------------------------------------------------------------------------------------
Sound* AudioClip::CreateExternalSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (m_Download != nullptr)
    {
        // A sample waits for the whole body; a stream plays what has come.
        if (!m_DownloadStream && m_Download->GetProgress() != 1.0f)
            return nullptr;
        return manager->CreateSoundFromDownload(m_Download, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                                m_DownloadStream);
    }
    if (m_QueuedPCMSource)
    {
        // The queue carries no header, so its layout is fixed here: at 22050 Hz, one channel and 2
        // bytes a sample, one second of sound takes 44100 queued bytes.
        m_Frequency = 22050;
        m_Channels = 1;
        return manager->CreateQueuedPCMSound(*this, m_3D);
    }
    return nullptr;
}

void AudioClip::AttachDownload(WWW& download, bool stream)
{
    // The old sounds must go first: their callbacks still read from the old download, whose
    // reference DetachDownload gives up next.
    ReleaseSounds();
    DetachDownload();
    // Matched by the Release in DetachDownload. The back pointer set after it lets
    // DownloadFileSeek ask whether this clip is a stream.
    download.Retain();
    download.SetAudioClip(this);
    m_Download = &download;
    m_External = true;
    m_DownloadStream = stream;
    m_LoadState = 3;
}

void AudioClip::DetachDownload()
{
    if (m_Download == nullptr)
        return;
    // The download may have been attached to another clip since; its pointer must then be left
    // alone.
    if (m_Download->GetAudioClip() == this)
        m_Download->SetAudioClip(nullptr);
    m_Download->Release();
    m_Download = nullptr;
}

void AudioClip::SetQueuedPCMSource()
{
    ReleaseSounds();
    m_External = true;
    m_QueuedPCMSource = true;
    m_LoadState = 3;
}

// Copies the bytes in, so the caller may reuse its buffer at once. The queue has no upper limit
// and grows until playback takes the bytes out.
void AudioClip::AppendQueuedPCM(const uint8_t* bytes, size_t count)
{
    std::lock_guard<std::mutex> guard(m_QueuedPCMMutex);
    m_QueuedPCM.insert(m_QueuedPCM.end(), bytes, bytes + count);
}

// Takes exactly `count` bytes or none. With 10000 queued, two requests for 4096 leave 1808; a
// third fails and those 1808 wait for more.
bool AudioClip::PopQueuedPCM(void* destination, size_t count)
{
    std::lock_guard<std::mutex> guard(m_QueuedPCMMutex);
    if (m_QueuedPCM.size() < count)
        return false;
    // An empty request succeeds without the copy, as either pointer may be null then.
    if (count != 0)
        std::memcpy(destination, m_QueuedPCM.data(), count);
    // Moves the remaining bytes to the front under the lock, so a long queue makes each read
    // slower and holds up AppendQueuedPCM.
    m_QueuedPCM.erase(m_QueuedPCM.begin(), m_QueuedPCM.begin() + std::ptrdiff_t(count));
    return true;
}

// In bytes, and true only for the moment of the call, since the kit's thread may take more right
// after the lock is released.
size_t AudioClip::GetQueuedPCMSize()
{
    std::lock_guard<std::mutex> guard(m_QueuedPCMMutex);
    return m_QueuedPCM.size();
}
