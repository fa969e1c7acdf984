// The system: set-up, drivers and output, sound creation, play, the DSP
// clock and the kit's two threads.
//
// Sections: set-up before init; init and close; creation; play; threads.
#include "Runtime/Audio/Kit/SoftwareSystem.h"

#include "Runtime/Audio/Kit/SampleFormat.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
// Keeps one software mixer from set-up to shutdown: format and driver choices are stored first,
// init opens an output with them and sizes the channel array, and close tears everything down.
// createSound turns caller memory, files or callbacks into decoded samples or a stream with its
// own decoder. Playing picks a slot, bumps its generation and hands out a handle that resolves
// only while that generation is still active there. The first play starts the threads: one decodes
// ahead for streams, the other, if the output wants it, mixes blocks and submits them. m_Lock
// guards the shared channel, sound and group state.
struct SpeakerChannels
{
    SpeakerMode mode;
    int channels;
};

// Matrix-encoded and headphone modes mix to two channels.
const SpeakerChannels kSpeakerChannels[] = {
    {kSpeakerRaw, 2},      {kSpeakerMono, 1},     {kSpeakerStereo, 2},           {kSpeakerQuad, 4},
    {kSpeakerSurround, 5}, {kSpeaker5Point1, 6},  {kSpeaker7Point1, 8},          {kSpeakerSRS5Point1Matrix, 2},
    {kSpeakerMyEars, 2},
};

const int kMaxChannels = 4093;

// A UTF-16 path (ended by a zero unit) as UTF-8.
std::string Utf16ToUtf8(const char* bytes)
{
    // Each code point becomes one to four bytes: 0xE9 gives C3 A9, 0x20AC gives E2 82 AC.
    std::string out;
    const uint16_t* units = reinterpret_cast<const uint16_t*>(bytes);
    for (size_t i = 0; units[i] != 0; ++i)
    {
        uint32_t code = units[i];
        // units[i] is not zero here, so units[i + 1] is at worst the terminator, which fails the
        // range test and ends the pair check.
        if (code >= 0xD800 && code < 0xDC00 && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            // Each half of a surrogate pair carries ten bits. D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600, written below as F0 9F 98 80. The extra ++i keeps the second
            // half from being encoded again.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}
} // namespace

// The caller owns the new system and ends it with release(). It is not initialised yet, so the
// creation and play calls return kErrUninitialized until init succeeds.
Result System_Create(System** system)
{
    if (system == nullptr)
        return kErrInvalidParam;
    *system = new SoftwareSystem();
    return kOK;
}

SoftwareSystem::SoftwareSystem() = default;

// Closing here joins the threads before the members go: destroying a std::thread that is still
// joinable would terminate the program. After an explicit close this does nothing.
SoftwareSystem::~SoftwareSystem()
{
    close();
}

// The object deletes itself, so the pointer is dead once this returns. The destructor does the
// closing.
Result SoftwareSystem::release()
{
    delete this;
    return kOK;
}

// ---- Set-up before init ----------------------------------------------------------------------------
Output& SoftwareSystem::ActiveOutput()
{
    // The choice follows m_OutputType, which setOutput refuses to change after init, so this keeps
    // naming the output that init opened.
    return m_OutputType == kOutputNoSound ? static_cast<Output&>(m_NoSound) : GetPlatformOutput();
}

Result SoftwareSystem::getNumDrivers(int* count)
{
    if (count == nullptr)
        return kErrInvalidParam;
    *count = ActiveOutput().GetDriverCount();
    return kOK;
}

Result SoftwareSystem::getDriver(int* driver)
{
    if (driver == nullptr)
        return kErrInvalidParam;
    *driver = m_Driver;
    return kOK;
}

Result SoftwareSystem::setDriver(int driver)
{
    // Driver 0 is accepted even when the output reports no drivers, so the default choice can
    // always be set. getDriverCaps has no such allowance and rejects it then.
    if (driver < 0 || driver >= std::max(1, ActiveOutput().GetDriverCount()))
        return kErrInvalidParam;
    // Only stored here: init passes it to Open, so a change made after init waits for the next
    // one.
    m_Driver = driver;
    return kOK;
}

Result SoftwareSystem::getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency,
                                     SpeakerMode* controlPanelMode)
{
    Output& output = ActiveOutput();
    if (driver < 0 || driver >= output.GetDriverCount())
        return kErrInvalidParam;
    // These defaults stand for whatever the output leaves untouched. The frequency range below is
    // the same for every driver.
    unsigned int bits = 0;
    SpeakerMode mode = kSpeakerStereo;
    output.GetDriverCaps(driver, bits, mode);
    if (caps != nullptr)
        *caps = bits;
    if (minFrequency != nullptr)
        *minFrequency = 8000;
    if (maxFrequency != nullptr)
        *maxFrequency = 192000;
    if (controlPanelMode != nullptr)
        *controlPanelMode = mode;
    return kOK;
}

Result SoftwareSystem::setOutput(OutputType output)
{
    if (m_Initialised)
        return kErrInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound)
        return kErrInvalidParam;
    m_OutputType = output;
    return kOK;
}

Result SoftwareSystem::getOutput(OutputType* output)
{
    if (output == nullptr)
        return kErrInvalidParam;
    *output = m_OutputType;
    return kOK;
}

Result SoftwareSystem::setSpeakerMode(SpeakerMode mode)
{
    if (m_Initialised)
        return kErrInitialized;
    // The table decides both which modes are legal and how many channels they mix to:
    // kSpeaker5Point1 stores 6. Mode and count change together, and an unknown mode changes
    // neither.
    for (const SpeakerChannels& entry : kSpeakerChannels)
        if (entry.mode == mode)
        {
            m_SpeakerMode = mode;
            m_OutputChannels = entry.channels;
            return kOK;
        }
    return kErrInvalidParam;
}

Result SoftwareSystem::getSpeakerMode(SpeakerMode* mode)
{
    if (mode == nullptr)
        return kErrInvalidParam;
    *mode = m_SpeakerMode;
    return kOK;
}

Result SoftwareSystem::setDSPBufferSize(unsigned int length, int count)
{
    if (m_Initialised)
        return kErrInitialized;
    // Both ranges include their ends: 64 to 16384 frames and 2 to 32 blocks. The default 1024 by 4
    // is 4096 frames, about 93 ms at 44100 Hz. The scratch buffers and the mixer thread's block
    // are sized from these values, hence no change after init.
    if (length < 64 || length > 16384 || count < 2 || count > 32)
        return kErrInvalidParam;
    m_BlockFrames = length;
    m_BlockCount = count;
    return kOK;
}

Result SoftwareSystem::getDSPBufferSize(unsigned int* length, int* count)
{
    if (length != nullptr)
        *length = m_BlockFrames;
    if (count != nullptr)
        *count = m_BlockCount;
    return kOK;
}

Result SoftwareSystem::setStreamBufferSize(unsigned int size, TimeUnit unit)
{
    if (size < 256)
        return kErrInvalidParam;
    m_StreamBufferSize = size;
    m_StreamBufferUnit = unit;
    return kOK;
}

Result SoftwareSystem::getStreamBufferSize(unsigned int* size, TimeUnit* unit)
{
    if (size != nullptr)
        *size = m_StreamBufferSize;
    if (unit != nullptr)
        *unit = m_StreamBufferUnit;
    return kOK;
}

Result SoftwareSystem::setDSPClockStart(unsigned int high, unsigned int low)
{
    if (m_Initialised)
        return kErrInitialized;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    m_Clock = (uint64_t(high) << 32) | low;
    return kOK;
}

// Reports the mix format, which is always 32-bit float whatever the device uses. Any null pointer
// is skipped.
Result SoftwareSystem::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels,
                                         int* maxInputChannels, int* bits)
{
    if (sampleRate != nullptr)
        *sampleRate = m_SampleRate;
    if (format != nullptr)
        *format = kFormatPCMFloat;
    if (outputChannels != nullptr)
        *outputChannels = m_OutputChannels;
    if (maxInputChannels != nullptr)
        *maxInputChannels = kMaxOutputChannels;
    if (bits != nullptr)
        *bits = 32;
    return kOK;
}

Result SoftwareSystem::setCallback(SystemCallback callback)
{
    m_Callback = callback;
    return kOK;
}

Result SoftwareSystem::set3DRolloffCallback(RolloffCallback callback)
{
    // update copies the callback under this lock, so a swap never lands in the middle of that
    // copy. An update already past it finishes with the old callback. Null brings back the
    // built-in distance curve.
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Rolloff = callback;
    return kOK;
}

// ---- Init and close ---------------------------------------------------------------------------------
Result SoftwareSystem::init(int maxChannels, unsigned int, void*)
{
    if (m_Initialised)
        return kErrInitialized;
    if (maxChannels <= 0 || maxChannels > kMaxChannels)
        return kErrInvalidParam;
    Output& output = ActiveOutput();
    // Kept so that the threads and close use the very output opened here.
    m_Output = &output;
    OutputFormat format;
    format.sampleRate = m_SampleRate;
    format.channels = m_OutputChannels;
    format.blockFrames = static_cast<int>(m_BlockFrames);
    format.blockCount = m_BlockCount;
    const Result opened = output.Open(m_Driver, format, *this);
    // A failed Open leaves the system uninitialised with no output, so the caller can pick another
    // driver or output and call init again.
    if (opened != kOK)
    {
        m_Output = nullptr;
        return opened;
    }
    // The array keeps this size until close. Slots are plain indices into it, and StopChannel
    // works out a slot from an element's address, so it must not be resized while channels are in
    // use.
    m_Channels.assign(static_cast<size_t>(maxChannels), ChannelState());
    // Sized once for the widest block and every channel: mixing and the 3D
    // update then never reach the heap, whenever their first sound comes.
    m_SourceScratch.reserve(size_t(m_BlockFrames) * kMaxOutputChannels);
    m_ChannelScratch.reserve(size_t(m_BlockFrames) * kMaxOutputChannels);
    m_RolloffQueue.reserve(m_Channels.size());
    m_RolloffGains.reserve(m_Channels.size());
    m_RolloffGenerations.reserve(m_Channels.size());
    m_Master = new GroupState();
    m_Master->name = "master";
    m_Master->handle = new ChannelGroup(this, m_Master);
    // The master sits in the same list as the created groups, so the loop in close frees it with
    // them.
    m_Groups.push_back(m_Master);
    m_Initialised = true;
    return kOK;
}

// Calling this twice, or before init, is harmless and returns kOK. The settings survive, so init
// can follow again.
Result SoftwareSystem::close()
{
    if (!m_Initialised)
        return kOK;
    // Must come before m_Lock is taken: the stream thread needs that lock to finish its pass, and
    // joining it while holding the lock would hang.
    StopThreads();
    m_Output->Close();
    m_Output = nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    // The loop ends only because ReleaseSound takes the sound out of m_Sounds; it has to keep
    // doing so.
    while (!m_Sounds.empty())
        ReleaseSound(m_Sounds.back());
    for (DSP* dsp : m_DSPs)
        delete dsp;
    m_DSPs.clear();
    for (Reverb* reverb : m_Reverbs)
        delete reverb;
    m_Reverbs.clear();
    for (GroupState* group : m_Groups)
    {
        delete group->handle;
        delete group;
    }
    m_Groups.clear();
    m_Master = nullptr;
    m_Channels.clear();
    // Channel handles given out earlier die here. Until this point they stay in place even after
    // their channel has stopped.
    m_ChannelHandles.clear();
    m_Initialised = false;
    return kOK;
}

Result SoftwareSystem::getDSPClock(unsigned int* high, unsigned int* low)
{
    // One lock covers both halves, so they belong to the same clock value. Read separately, a
    // carry from 0xFFFFFFFF between the two reads would give a time that never was.
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (high != nullptr)
        *high = static_cast<unsigned int>(m_Clock >> 32);
    if (low != nullptr)
        *low = static_cast<unsigned int>(m_Clock & 0xFFFFFFFFu);
    return kOK;
}

Result SoftwareSystem::getChannelsPlaying(int* count)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    int playing = 0;
    // Paused channels count as well, since a channel stays active while paused.
    for (const ChannelState& channel : m_Channels)
        playing += channel.active ? 1 : 0;
    if (count != nullptr)
        *count = playing;
    return kOK;
}

Result SoftwareSystem::mixBlocks(float* interleaved, int blocks)
{
    if (!m_Initialised)
        return kErrUninitialized;
    // Blocks are laid end to end, so the buffer must hold blocks * m_BlockFrames *
    // m_OutputChannels floats. With 1024 stereo frames, block 3 starts at float 6144.
    for (int i = 0; i < blocks; ++i)
        MixBlock(interleaved + size_t(i) * m_BlockFrames * m_OutputChannels);
    return kOK;
}

// ---- Creation ------------------------------------------------------------------------------------
Result SoftwareSystem::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!m_Initialised)
        return kErrUninitialized;
    if (group == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    GroupState* state = new GroupState();
    state->name = name != nullptr ? name : "";
    // State and handle are given each other's address here, and close deletes both through
    // m_Groups. The new group has no parent yet.
    state->handle = new ChannelGroup(this, state);
    m_Groups.push_back(state);
    *group = state->handle;
    return kOK;
}

Result SoftwareSystem::getMasterChannelGroup(ChannelGroup** group)
{
    if (!m_Initialised)
        return kErrUninitialized;
    if (group == nullptr)
        return kErrInvalidParam;
    *group = m_Master->handle;
    return kOK;
}

Result SoftwareSystem::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound)
{
    if (!m_Initialised)
        return kErrUninitialized;
    // Only a user sound may come without a name or data, as its frames come from a callback.
    if (sound == nullptr || (nameOrData == nullptr && (mode & kModeOpenUser) == 0))
        return kErrInvalidParam;
    // The size field must match this build's structure, so a caller with another layout is turned
    // away before any other field is read.
    if (info != nullptr && info->size != sizeof(CreateSoundExInfo))
        return kErrInvalidParam;
    *sound = nullptr;

    // Owns the state until the very end, so each early return below frees what has been built so
    // far.
    std::unique_ptr<SoundState> state(new SoundState());
    state->mode = mode;
    const bool stream = (mode & kModeCreateStream) != 0;
    state->userData = info != nullptr ? info->userData : nullptr;
    if ((mode & kModeOpenUser) != 0)
    {
        // A user sound: a sample's frames come from the PCM callback at
        // creation, a stream's as it plays.
        if (info == nullptr || info->channelCount <= 0 || info->channelCount > kMaxOutputChannels ||
            info->defaultFrequency <= 0)
            return kErrInvalidParam;
        const SoundFormat format = info->format == kFormatNone ? kFormatPCMFloat : static_cast<SoundFormat>(info->format);
        const int bytesPerSample = BytesPerSample(format);
        if (bytesPerSample == 0)
            return kErrFormat;
        // length is in bytes and a partial last frame is dropped. At 2 bytes per sample and 2
        // channels, 176400 bytes make 44100 frames. The limit below counts samples: 1 << 27 floats
        // of 4 bytes are 512 MB.
        const uint64_t frames = info->length / (uint64_t(bytesPerSample) * unsigned(info->channelCount));
        // Half a gigabyte of frames, as for a decoded sound.
        if (frames * unsigned(info->channelCount) > (uint64_t(1) << 27))
            return kErrMemory;
        state->format.type = kTypeUnknown;
        state->format.format = format;
        state->format.bits = 8 * bytesPerSample;
        state->format.channels = info->channelCount;
        state->format.sampleRate = info->defaultFrequency;
        state->format.frames = frames;
        // The handle has to exist before the decoder or the first read, because both pass it on to
        // the caller's callback.
        state->handle = new Sound(this, state.get());
        if (stream)
        {
            state->stream.reset(new StreamState());
            state->stream->decoder = MakeUserStreamDecoder(*info, format, frames, state->handle);
        }
        else
        {
            state->pcm.assign(frames * unsigned(info->channelCount), 0.0f);
            std::vector<uint8_t> scratch;
            ReadUserSamples(info->pcmReadCallback, state->handle, format, state->pcm.data(), state->pcm.size(), scratch);
        }
    }
    else
    {
        std::unique_ptr<ByteSource> source;
        if ((mode & (kModeOpenMemory | kModeOpenMemoryPoint)) != 0)
        {
            // A bare pointer carries no size, so the length has to come from info.
            if (info == nullptr || info->length == 0)
                return kErrInvalidParam;
            // A stream reads the caller's bytes while it plays; a sample decodes them now.
            source.reset(new MemoryByteSource(reinterpret_cast<const uint8_t*>(nameOrData), info->length, false));
        }
        else if (info != nullptr && info->fileOpen != nullptr)
        {
            // The caller's file system: what is behind the name is its business.
            const Result opened = OpenCallbackByteSource(nameOrData, (mode & kModeUnicode) != 0, *info, source);
            if (opened != kOK)
                return opened;
        }
        else
        {
            // With kModeUnicode the same pointer is read as 16-bit units instead of chars.
            const std::string path = (mode & kModeUnicode) != 0 ? Utf16ToUtf8(nameOrData) : std::string(nameOrData);
            const Result opened = FileRegionByteSource::Open(path, info != nullptr ? info->fileOffset : 0,
                                                             info != nullptr ? info->length : 0, source);
            if (opened != kOK)
                return opened;
        }
        const SoundType suggested = info != nullptr ? static_cast<SoundType>(info->suggestedSoundType) : kTypeUnknown;
        std::unique_ptr<Decoder> decoder;
        const Result decoded = OpenDecoder(std::move(source), suggested, info, decoder);
        if (decoded != kOK)
            return decoded;
        // Taken before the decoder is moved into the stream below, after which the local pointer
        // is empty.
        state->format = decoder->Format();
        if (stream)
        {
            state->stream.reset(new StreamState());
            state->stream->decoder = std::move(decoder);
        }
        else
        {
            const size_t channels = static_cast<size_t>(state->format.channels);
            std::vector<float> chunk(4096 * channels);
            for (;;)
            {
                // Read counts in frames, the vector in floats: 1000 stereo frames append 2000
                // values. Zero or a negative count ends the loop and keeps what was decoded so
                // far.
                const int64_t got = decoder->Read(chunk.data(), 4096);
                if (got <= 0)
                    break;
                state->pcm.insert(state->pcm.end(), chunk.begin(), chunk.begin() + got * channels);
                // Half a gigabyte of frames: nothing a clip needs, all a hostile length asks.
                if (state->pcm.size() > (size_t(1) << 27))
                    return kErrMemory;
            }
            // The frame count is replaced by what was really decoded, so it always matches the pcm
            // vector. A source that yields nothing is an error, not an empty sound.
            state->format.frames = state->pcm.size() / channels;
            if (state->format.frames == 0)
                return kErrFileEOF;
        }
        state->handle = new Sound(this, state.get());
    }
    state->defaultFrequency = static_cast<float>(state->format.sampleRate);
    // Opening and decoding ran without the lock, so loading a long clip does not hold up the
    // mixer. Only the publishing of the finished sound needs it.
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Sounds.push_back(state->handle);
    *sound = state->handle;
    // The handle now refers to the state, which must outlive this call, so the unique_ptr lets go
    // without deleting. ReleaseSound ends the sound later.
    state.release();
    return kOK;
}

Result SoftwareSystem::createDSP(const DSPDescription* description, DSP** dsp)
{
    if (!m_Initialised)
        return kErrUninitialized;
    if (description == nullptr || dsp == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    *dsp = new DSP(this, *description);
    // Listed so that close deletes units that are still around.
    m_DSPs.push_back(*dsp);
    return kOK;
}

Result SoftwareSystem::createReverb(Reverb** reverb)
{
    if (!m_Initialised)
        return kErrUninitialized;
    if (reverb == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    *reverb = new Reverb(this);
    m_Reverbs.push_back(*reverb);
    return kOK;
}

// ---- Play ------------------------------------------------------------------------------------------
int SoftwareSystem::ChooseSlot(int priority)
{
    // A free slot wins whatever the priority, so nothing is stopped while there is room.
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (!m_Channels[i].active)
            return static_cast<int>(i);
    int weakest = -1;
    // A larger number means less important, and >= makes the last of equals win. With 128, 200,
    // 200 in use, slot 2 is the weakest: a new sound of 200 or lower takes it, one of 201 gets -1.
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (weakest < 0 || m_Channels[i].priority >= m_Channels[weakest].priority)
            weakest = static_cast<int>(i);
    if (weakest < 0 || m_Channels[weakest].priority < priority)
        return -1;
    // The victim is stopped here, so the slot returned is inactive in either case. The caller must
    // hold m_Lock and fill the slot before letting go.
    StopChannel(m_Channels[weakest]);
    return weakest;
}

Channel* SoftwareSystem::StartChannel(int slot, SoundState* sound, DSP* generator, bool paused)
{
    ChannelState& target = m_Channels[slot];
    // Read before the reset below wipes it. The higher number cuts off handles from the slot's
    // earlier use.
    const uint32_t generation = target.generation + 1;
    target = ChannelState();
    target.generation = generation;
    target.active = true;
    target.sound = sound;
    target.generator = generator;
    target.group = m_Master;
    target.paused = paused;
    target.startClock = m_Clock;
    // A generator produces frames at the mixing rate, so its channel runs at that rate. A sound
    // starts from its own default.
    target.frequency = sound != nullptr ? sound->defaultFrequency : float(m_SampleRate);
    target.priority = sound != nullptr ? sound->priority : 128;
    // Only the loop and 2D/3D bits are carried over; the flags on how the sound was opened mean
    // nothing to a channel.
    target.mode = sound != nullptr ? sound->mode & (kModeLoopMask | kMode2D | kMode3D) : kMode2D | kModeLoopNormal;
    // A deque does not move its elements on push_back, so pointers handed out earlier stay valid.
    // Each play adds one entry, and they are kept until close.
    m_ChannelHandles.push_back(Channel(this, slot, generation));
    target.handle = &m_ChannelHandles.back();
    return target.handle;
}

Result SoftwareSystem::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    if (!m_Initialised)
        return kErrUninitialized;
    // Callers cannot ask for a particular slot: only kChannelFree is accepted.
    if (sound == nullptr || channel == nullptr || channelIndex != kChannelFree)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    SoundState& state = *sound->m_State;
    *channel = nullptr;
    // The threads start with the first sound played: a system that plays nothing costs nothing.
    if (!m_Running)
        StartThreads();
    const int slot = ChooseSlot(state.priority);
    if (slot < 0)
        return kErrChannelAlloc;
    // A stream has one decoder: it plays on one channel at a time.
    if (state.stream != nullptr)
    {
        // Stopping the old channel first resets streamChannel, and the new slot is recorded below.
        // Otherwise two channels would pull from one decoder and each would miss frames.
        if (state.streamChannel >= 0)
            StopChannel(m_Channels[state.streamChannel]);
        // Rewinding the decoder and dropping the decoded frames must happen as one step under the
        // stream's lock, or frames from the old position could be heard at the start. The stream
        // lock is taken inside m_Lock.
        std::lock_guard<std::mutex> streamGuard(state.stream->lock);
        state.stream->decoder->Seek(0);
        state.stream->ring.clear();
        state.stream->readAt = 0;
        state.stream->ended = false;
        state.streamChannel = slot;
    }
    *channel = StartChannel(slot, &state, nullptr, paused);
    return kOK;
}

Result SoftwareSystem::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    if (!m_Initialised)
        return kErrUninitialized;
    if (dsp == nullptr || channel == nullptr || channelIndex != kChannelFree)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    *channel = nullptr;
    if (!m_Running)
        StartThreads();
    // Runs before a slot is chosen, so the unit has been removed even when this ends in
    // kErrChannelAlloc.
    dsp->remove();
    // 128 is also the priority StartChannel gives a generator's channel, so the contest for the
    // slot and the later channel agree.
    const int slot = ChooseSlot(128);
    if (slot < 0)
        return kErrChannelAlloc;
    *channel = StartChannel(slot, nullptr, dsp, paused);
    return kOK;
}

// Clears every channel's pointer to the unit, so the mixer cannot reach it through a channel
// afterwards. The channels themselves stay active.
void SoftwareSystem::ForgetGenerator(DSP* dsp)
{
    for (ChannelState& channel : m_Channels)
        if (channel.generator == dsp)
            channel.generator = nullptr;
}

// Turns a handle's slot and generation back into a channel, or null once it is stale. A handle for
// slot 3, generation 7 fails as soon as that channel stops, and still fails when the slot restarts
// as generation 8. The pointer is good only while m_Lock is held, since the slot may be reused
// after that.
ChannelState* SoftwareSystem::ResolveChannel(int slot, uint32_t generation)
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Channels.size())
        return nullptr;
    ChannelState& channel = m_Channels[slot];
    return channel.active && channel.generation == generation ? &channel : nullptr;
}

void SoftwareSystem::StopChannel(ChannelState& channel)
{
    if (!channel.active)
        return;
    // The units are detached, not deleted: they stay in m_DSPs and can be used elsewhere.
    for (DSP* dsp : channel.dsps)
        dsp->m_ChannelSlot = -1;
    // The stream's slot is cleared only if it still names this channel. The subtraction yields the
    // slot number, so the argument must be an element of m_Channels and never a copy.
    if (channel.sound != nullptr && channel.sound->stream != nullptr &&
        channel.sound->streamChannel == static_cast<int>(&channel - m_Channels.data()))
        channel.sound->streamChannel = -1;
    // The generation survives the reset. If it fell back to 0, the next start would reuse old
    // numbers and stale handles would resolve again.
    const uint32_t generation = channel.generation;
    channel = ChannelState();
    channel.generation = generation;
}

// ---- Threads -----------------------------------------------------------------------------------------
void SoftwareSystem::StartThreads()
{
    // Set before the threads are created: both loops test it first and would otherwise leave at
    // once.
    m_Running = true;
    m_StreamThread = std::thread(&SoftwareSystem::StreamThread, this);
    // An output that does not want this thread gets none, which is why StopThreads tests
    // joinable().
    if (m_Output->WantsMixerThread())
        m_MixerThread = std::thread(&SoftwareSystem::MixerThread, this);
}

void SoftwareSystem::StopThreads()
{
    if (!m_Running)
        return;
    {
        // The flag changes under the lock the stream thread waits with. Without it, the change and
        // the notify could fall between that thread's test and its wait, and the wake-up would be
        // lost.
        std::lock_guard<std::mutex> guard(m_WakeLock);
        m_Running = false;
    }
    m_Wake.notify_all();
    if (m_MixerThread.joinable())
        m_MixerThread.join();
    if (m_StreamThread.joinable())
        m_StreamThread.join();
}

void SoftwareSystem::MixerThread()
{
    // Allocated once for the thread's life; block size and channel count cannot change after init.
    std::vector<float> block(size_t(m_BlockFrames) * m_OutputChannels);
    while (m_Running)
    {
        // Short waits: closing the system joins this thread.
        if (!m_Output->WaitForRoom(1))
            continue;
        MixBlock(block.data());
        m_Output->Submit(block.data());
    }
}

// Decodes ahead for every playing stream, a few blocks at a time.
void SoftwareSystem::StreamThread()
{
    // Two blocks more than the output's count: with the defaults 1024 * 6 = 6144 frames, about 139
    // ms at 44100 Hz.
    const size_t ahead = size_t(m_BlockFrames) * (m_BlockCount + 2);
    while (m_Running)
    {
        {
            // Held for the whole pass, so no sound is added and no channel stops while its slot
            // number is in use. The braces release it before the wait below.
            std::lock_guard<std::recursive_mutex> guard(m_Lock);
            for (Sound* sound : m_Sounds)
            {
                SoundState& state = *sound->m_State;
                if (state.stream == nullptr || state.streamChannel < 0)
                    continue;
                // Read anew on every pass, so a loop mode changed during play takes effect with
                // the next fill.
                const bool loop = (m_Channels[state.streamChannel].mode & kModeLoopNormal) != 0;
                FillStream(*state.stream, ahead, loop);
            }
        }
        std::unique_lock<std::mutex> wait(m_WakeLock);
        // Sleeps up to 10 ms between passes, but StopThreads wakes it at once through the
        // predicate.
        m_Wake.wait_for(wait, std::chrono::milliseconds(10), [this] { return !m_Running; });
    }
}
} // namespace AudioKit
