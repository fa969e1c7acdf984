// Sounds whose samples or bytes come from the caller: a user sound's frames
// from its PCM read callback (a sample's all at creation, a stream's block by
// block as it plays), and a sound's encoded bytes through the caller's file
// callbacks instead of a file.
//
// Sections: user samples; the user stream; the caller's file system.
#include <algorithm>
#include <cstring>

#include "Runtime/Audio/Kit/Decoder.h"
#include "Runtime/Audio/Kit/SampleFormat.h"

namespace AudioKit
{
// ---- User samples ------------------------------------------------------------------------------
// `scratch` holds the bytes of a format other than floats; a read the
// callback refuses leaves silence.
Result ReadUserSamples(PCMReadCallback read, Sound* sound, SoundFormat format, float* out, size_t count,
                       std::vector<uint8_t>& scratch)
{
    if (read == nullptr || count == 0)
        return kOK;
    const size_t bytes = count * size_t(BytesPerSample(format));
    void* target = out;
    if (format != kFormatPCMFloat)
    {
        scratch.resize(bytes);
        target = scratch.data();
    }
    const Result result = read(sound, target, static_cast<unsigned int>(bytes));
    if (result != kOK)
    {
        std::fill(out, out + count, 0.0f);
        return result;
    }
    if (format != kFormatPCMFloat)
        SamplesToFloats(format, scratch.data(), count, out);
    return kOK;
}

// ---- The user stream --------------------------------------------------------------------------
namespace
{
// The stream reads at most this many samples a call (the stream's fills ask for no more).
const size_t kUserBlockSamples = 4096;

class UserStreamDecoder : public Decoder
{
public:
    UserStreamDecoder(const CreateSoundExInfo& info, SoundFormat format, uint64_t frames, Sound* sound)
        : m_Read(info.pcmReadCallback), m_SetPosition(info.pcmSetPosCallback), m_Sound(sound),
          m_Endless(frames == 0)
    {
        m_Format.type = kTypeUnknown;
        m_Format.format = format;
        m_Format.bits = 8 * BytesPerSample(format);
        m_Format.channels = info.channelCount;
        m_Format.sampleRate = info.defaultFrequency;
        m_Format.frames = frames;
        // Grown once here: the kit's threads read without a heap call.
        m_Scratch.reserve(kUserBlockSamples * sizeof(float));
    }

    int64_t Read(float* interleaved, int64_t frames) override
    {
        const int64_t channels = m_Format.channels;
        frames = std::min<int64_t>(frames, int64_t(kUserBlockSamples) / channels);
        if (!m_Endless)
            frames = std::min<int64_t>(frames, int64_t(m_Format.frames) - int64_t(m_Position));
        if (frames <= 0)
            return 0;
        ReadUserSamples(m_Read, m_Sound, m_Format.format, interleaved, size_t(frames * channels), m_Scratch);
        m_Position += uint64_t(frames);
        return frames;
    }

    bool Seek(uint64_t frame) override
    {
        if (!m_Endless && frame > m_Format.frames)
            return false;
        m_Position = frame;
        if (m_SetPosition != nullptr)
            m_SetPosition(m_Sound, 0, static_cast<unsigned int>(frame), kTimeUnitPCM);
        return true;
    }

private:
    PCMReadCallback m_Read;
    PCMSetPosCallback m_SetPosition;
    Sound* m_Sound;
    bool m_Endless;
    uint64_t m_Position = 0;
    std::vector<uint8_t> m_Scratch;
};
} // namespace

std::unique_ptr<Decoder> MakeUserStreamDecoder(const CreateSoundExInfo& info, SoundFormat format, uint64_t frames,
                                               Sound* sound)
{
    return std::unique_ptr<Decoder>(new UserStreamDecoder(info, format, frames, sound));
}

// ---- The caller's file system ------------------------------------------------------------------------
namespace
{
class CallbackByteSource : public ByteSource
{
public:
    explicit CallbackByteSource(const CreateSoundExInfo& info)
        : m_Close(info.fileClose), m_ReadFile(info.fileRead), m_SeekFile(info.fileSeek)
    {
    }
    ~CallbackByteSource() override
    {
        if (m_Opened && m_Close != nullptr)
            m_Close(m_Handle, m_UserData);
    }

    Result Open(FileOpenCallback open, const char* name, bool unicode)
    {
        unsigned int size = 0;
        const Result result = open(name, unicode ? 1 : 0, &size, &m_Handle, &m_UserData);
        if (result != kOK)
            return result;
        m_Opened = true;
        m_Size = size;
        return kOK;
    }

    int64_t Size() const override { return m_Size; }

    // Fewer bytes than asked (none while the caller has none yet) read as the end.
    int64_t ReadAt(int64_t position, void* out, int64_t count) override
    {
        if (m_ReadFile == nullptr || position < 0 || count <= 0)
            return 0;
        if (position != m_Position)
        {
            if (m_SeekFile == nullptr || position > 0xFFFFFFFFll ||
                m_SeekFile(m_Handle, static_cast<unsigned int>(position), m_UserData) != kOK)
                return 0;
            m_Position = position;
        }
        unsigned int got = 0;
        const unsigned int asked = static_cast<unsigned int>(std::min<int64_t>(count, 0x7FFFFFFF));
        const Result result = m_ReadFile(m_Handle, out, asked, &got, m_UserData);
        if ((result != kOK && result != kErrFileEOF) || got > asked)
            return 0;
        m_Position += got;
        return got;
    }

private:
    FileCloseCallback m_Close;
    FileReadCallback m_ReadFile;
    FileSeekCallback m_SeekFile;
    void* m_Handle = nullptr;
    void* m_UserData = nullptr;
    bool m_Opened = false;
    int64_t m_Size = 0;
    int64_t m_Position = 0;
};
} // namespace

Result OpenCallbackByteSource(const char* name, bool unicode, const CreateSoundExInfo& info,
                              std::unique_ptr<ByteSource>& source)
{
    if (info.fileOpen == nullptr)
        return kErrInvalidParam;
    std::unique_ptr<CallbackByteSource> opened(new CallbackByteSource(info));
    const Result result = opened->Open(info.fileOpen, name, unicode);
    if (result != kOK)
        return result;
    source = std::move(opened);
    return kOK;
}
} // namespace AudioKit
