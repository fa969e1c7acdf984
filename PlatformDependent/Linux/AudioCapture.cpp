/*
 * Renders the audio output into a WAV file in step with the run's clock. Open writes a header for
 * zero frames, CaptureUntil appends samples up to a given time, and Finish rewrites the header
 * with the final count. m_Frames ties them together, as both the render position and the source of
 * the header's sizes. A failed write sets m_Failed, which is reported by Finish.
 */
#include "PlatformDependent/Linux/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const int kSampleRate = 44100;
const int kChannels = 2;
const int kBytesPerSample = 2;
const int kHeaderBytes = 44;
// Rendered in pieces of at most this many frames.
const int kChunkFrames = 4096;

void PutLE(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

// Closes a file that Finish did not, without updating its header. Finish nulls m_File, so it is
// not closed twice.
AudioCapture::~AudioCapture()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

bool AudioCapture::Open(const std::string& path, std::string& error)
{
    m_File = std::fopen(path.c_str(), "wb");
    if (m_File == nullptr)
    {
        error = "cannot write the audio capture file '" + path + "'";
        return false;
    }
    WriteHeader();
    return true;
}

void AudioCapture::WriteHeader()
{
    const uint64_t dataBytes = uint64_t(m_Frames) * kChannels * kBytesPerSample;
    // The WAV size fields have 32 bits. The cap keeps the RIFF size, data + 36, from wrapping; one
    // second is 176400 bytes.
    const uint32_t data = dataBytes > 0xFFFFFFFFull - kHeaderBytes ? 0xFFFFFFFFu - kHeaderBytes : uint32_t(dataBytes);
    uint8_t header[kHeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    PutLE(header + 4, data + kHeaderBytes - 8, 4);
    PutLE(header + 16, 16, 4);
    PutLE(header + 20, 1, 2);  // PCM
    PutLE(header + 22, kChannels, 2);
    PutLE(header + 24, kSampleRate, 4);
    PutLE(header + 28, kSampleRate * kChannels * kBytesPerSample, 4);
    PutLE(header + 32, kChannels * kBytesPerSample, 2);
    PutLE(header + 34, 8 * kBytesPerSample, 2);
    std::memcpy(header + 36, "data", 4);
    PutLE(header + 40, data, 4);
    if (std::fseek(m_File, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof(header), m_File) != sizeof(header))
        m_Failed = true;
    // Later samples must follow what is already written, not overwrite it.
    std::fseek(m_File, 0, SEEK_END);
}

void AudioCapture::CaptureUntil(double seconds)
{
    if (m_File == nullptr)
        return;
    // The target counts from the start of the run, so rounding does not build up over frames: 0.05
    // s gives 2205. A time already covered renders nothing.
    const int64_t target = static_cast<int64_t>(std::llround(seconds * kSampleRate));
    while (m_Frames < target)
    {
        const int frames = static_cast<int>(std::min<int64_t>(target - m_Frames, kChunkFrames));
        m_Floats.assign(size_t(frames) * kChannels, 0.0f);
        // An output the kit never opened renders silence: the file still lasts the run.
        m_Output.Render(m_Floats.data(), frames);
        m_Samples.resize(m_Floats.size());
        for (size_t i = 0; i < m_Floats.size(); ++i)
        {
            // Clamping before scaling keeps the cast in range: 1.5 becomes 32767 and -1.5 becomes
            // -32767.
            const float clamped = std::max(-1.0f, std::min(1.0f, m_Floats[i]));
            m_Samples[i] = static_cast<int16_t>(std::lrint(clamped * 32767.0f));
        }
        if (std::fwrite(m_Samples.data(), sizeof(int16_t), m_Samples.size(), m_File) != m_Samples.size())
            m_Failed = true;
        m_Frames += frames;
    }
}

bool AudioCapture::Finish()
{
    if (m_File == nullptr)
        return false;
    WriteHeader();
    if (std::fclose(m_File) != 0)
        m_Failed = true;
    m_File = nullptr;
    return !m_Failed;
}
