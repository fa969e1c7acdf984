/*
 * Plays mixed float blocks through a queue of buffers on one OpenAL source, either on a device or
 * into the caller's memory. Both outputs drive the same stream: Reclaim moves played buffers to
 * the free list, and Queue fills one of them and appends it to the source. The device output is
 * fed from outside by WaitForRoom and Submit, while the loopback output pulls blocks from its
 * BlockSource inside Render. The AL calls act on the current context, which Start sets and Stop
 * clears, so queueing belongs between the two.
 */
#include "PlatformDependent/Linux/OpenALOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace AudioKit;

namespace
{
struct ChannelFormat
{
    int channels;
    const char* bufferFormat;  // the float buffer format's enum name
    ALCint loopbackChannels;
};

const ChannelFormat kChannelFormats[] = {
    {1, "AL_FORMAT_MONO_FLOAT32", ALC_MONO_SOFT},   {2, "AL_FORMAT_STEREO_FLOAT32", ALC_STEREO_SOFT},
    {4, "AL_FORMAT_QUAD32", ALC_QUAD_SOFT},         {6, "AL_FORMAT_51CHN32", ALC_5POINT1_SOFT},
    {8, "AL_FORMAT_71CHN32", ALC_7POINT1_SOFT},
};

// Null for a channel count outside the table, such as 3 or 5.
const ChannelFormat* FormatFor(int channels)
{
    for (const ChannelFormat& entry : kChannelFormats)
        if (entry.channels == channels)
            return &entry;
    return nullptr;
}

using LoopbackOpen = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);
using RenderSamples = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);
} // namespace

// ---- The shared stream ------------------------------------------------------------------------
OpenALStream::~OpenALStream()
{
    Stop();
}

Result OpenALStream::Start(ALCdevice* device, const OutputFormat& format, const int* attributes)
{
    const ChannelFormat* channels = FormatFor(format.channels);
    // Stored before anything can fail, so that Stop closes the device on each error path below.
    m_Device = device;
    m_OutputFormat = format;
    m_Context = alcCreateContext(device, attributes);
    if (m_Context == nullptr || !alcMakeContextCurrent(m_Context))
    {
        Stop();
        return kErrOutputInit;
    }
    // The lookup needs the context made current above. An unsupported channel count and a format
    // name the library does not know both end in the check below.
    m_Format = channels != nullptr ? alGetEnumValue(channels->bufferFormat) : 0;
    if (m_Format == 0 || m_Format == -1)
    {
        Stop();
        return kErrOutputFormat;
    }
    alGenSources(1, &m_Source);
    // The kit has placed every sound already: the source plays its channels as they are.
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    m_Buffers.assign(static_cast<size_t>(format.blockCount), 0);
    alGenBuffers(format.blockCount, m_Buffers.data());
    m_Free = m_Buffers;
    // AL holds on to an error until it is read, so this one check covers the source and buffer
    // calls above.
    if (alGetError() != AL_NO_ERROR)
    {
        Stop();
        return kErrOutputCreateBuffer;
    }
    return kOK;
}

// The order matters: AL will not delete a buffer still attached to a source, and the context must
// go before its device closes. It also copes with a partly finished Start, since deleting buffer
// name 0 does nothing, and a second call finds everything reset.
void OpenALStream::Stop()
{
    if (m_Context != nullptr)
    {
        alcMakeContextCurrent(m_Context);
        if (m_Source != 0)
        {
            alSourceStop(m_Source);
            alSourcei(m_Source, AL_BUFFER, 0);
            alDeleteSources(1, &m_Source);
        }
        if (!m_Buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(m_Buffers.size()), m_Buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_Context);
    }
    if (m_Device != nullptr)
        alcCloseDevice(m_Device);
    m_Source = 0;
    m_Buffers.clear();
    m_Free.clear();
    m_Context = nullptr;
    m_Device = nullptr;
}

// Only buffers the source has finished with can be unqueued, so the processed count bounds the
// loop.
int OpenALStream::Reclaim()
{
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        m_Free.push_back(buffer);
    }
    return static_cast<int>(m_Free.size());
}

// With no free buffer the block is dropped without a word, so callers make sure Reclaim returned
// more than 0 first.
void OpenALStream::Queue(const float* interleaved)
{
    if (m_Free.empty())
        return;
    const ALuint buffer = m_Free.back();
    m_Free.pop_back();
    // The data is copied, so the caller may reuse its memory at once. The size is in bytes: 512
    // stereo frames take 4 * 512 * 2 = 4096.
    alBufferData(buffer, m_Format, interleaved,
                 static_cast<ALsizei>(sizeof(float) * m_OutputFormat.blockFrames * m_OutputFormat.channels),
                 m_OutputFormat.sampleRate);
    alSourceQueueBuffers(m_Source, 1, &buffer);
    ALint state = 0;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    // A source stops by itself when its queue runs out, so this both starts the first block and
    // resumes after a gap.
    if (state != AL_PLAYING)
        alSourcePlay(m_Source);
}

// ---- The device output -----------------------------------------------------------------------
int OpenALDeviceOutput::GetDriverCount()
{
    // A started stream proves the device is there, which avoids opening it a second time.
    if (m_Stream.IsStarted())
        return 1;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr)
        return 0;
    alcCloseDevice(device);
    return 1;
}

void OpenALDeviceOutput::GetDriverCaps(int, unsigned int& caps, SpeakerMode& controlPanelMode)
{
    caps = 0;
    controlPanelMode = kSpeakerStereo;
}

Result OpenALDeviceOutput::Open(int, const OutputFormat& format, BlockSource&)
{
    // One system at a time: a second would take the first one's stream.
    if (m_Stream.IsStarted())
        return kErrOutputAllocated;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr)
        return kErrOutputInit;
    return m_Stream.Start(device, format, nullptr);
}

void OpenALDeviceOutput::Close()
{
    m_Stream.Stop();
}

// Polls about once a millisecond. Room is checked before the time limit, so a timeout of 0 still
// succeeds when a buffer is free.
bool OpenALDeviceOutput::WaitForRoom(int timeoutMS)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMS);
    while (m_Stream.Reclaim() == 0)
    {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OpenALDeviceOutput::Submit(const float* interleaved)
{
    m_Stream.Queue(interleaved);
}

// ---- The loopback output -------------------------------------------------------------------------
void OpenALLoopbackOutput::GetDriverCaps(int, unsigned int& caps, SpeakerMode& controlPanelMode)
{
    caps = 0;
    controlPanelMode = kSpeakerStereo;
}

Result OpenALLoopbackOutput::Open(int, const OutputFormat& format, BlockSource& source)
{
    if (m_Source != nullptr)
        return kErrOutputAllocated;
    const ChannelFormat* channels = FormatFor(format.channels);
    if (channels == nullptr || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return kErrOutputFormat;
    auto open = reinterpret_cast<LoopbackOpen>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open != nullptr ? open(nullptr) : nullptr;
    if (device == nullptr)
        return kErrOutputInit;
    // The stream always keeps a block more queued than is rendered, so it never runs dry.
    OutputFormat streamFormat = format;
    streamFormat.blockCount = 64;
    // Pairs of key and value, ended by 0. HRTF and the limiter are off so that the rendered
    // samples stay as the kit mixed them.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, channels->loopbackChannels, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, format.sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    const Result started = m_Stream.Start(device, streamFormat, attributes);
    // Start has already closed the device here, and m_Source is still null, so Open can be tried
    // again.
    if (started != kOK)
        return started;
    m_Format = streamFormat;
    // Also serves as the open flag that Open and Render test, hence set only once the stream has
    // started.
    m_Source = &source;
    m_Block.assign(size_t(format.blockFrames) * format.channels, 0.0f);
    m_Queued = 0;
    m_Rendered = 0;
    return kOK;
}

void OpenALLoopbackOutput::Close()
{
    m_Stream.Stop();
    m_Source = nullptr;
}

bool OpenALLoopbackOutput::Render(float* interleaved, int frames)
{
    if (m_Source == nullptr || frames <= 0)
        return false;
    auto render = reinterpret_cast<RenderSamples>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render == nullptr)
        return false;
    int done = 0;
    // Works in chunks of at most one block, topping up the queue before each. With 1024-frame
    // blocks and 1500 frames asked for, the first chunk queues two blocks (2048 frames) and
    // renders 1024; the second needs 476 + 1024 = 1500 ahead, has 1024, and queues one more. The
    // surplus stays queued for the next call.
    while (done < frames)
    {
        const int chunk = std::min(frames - done, m_Format.blockFrames);
        m_Stream.Reclaim();
        while (m_Queued - m_Rendered < chunk + m_Format.blockFrames && m_Stream.Reclaim() > 0)
        {
            m_Source->MixBlock(m_Block.data());
            m_Stream.Queue(m_Block.data());
            m_Queued += m_Format.blockFrames;
        }
        // The offset counts floats, not frames, as the channels are interleaved.
        render(m_Stream.Device(), interleaved + size_t(done) * m_Format.channels, chunk);
        m_Rendered += chunk;
        done += chunk;
    }
    return true;
}
