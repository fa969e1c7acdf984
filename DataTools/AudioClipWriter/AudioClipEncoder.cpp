/*
 * Turns mono float samples into encoded sound bytes in memory, and lays out a WAV header and a
 * small tracker module byte by byte. EncodeClip looks up the libsndfile format for the encoding
 * and lets the library write through callbacks that share one growable buffer and its position.
 * PCMWavHeader and WriteSineModule work without the library: the header's numbers go low byte
 * first, the module's 16-bit words high byte first.
 */
#include "DataTools/AudioClipWriter/AudioClipEncoder.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace
{
// ---- libsndfile's writer into memory ----------------------------------------------------------
struct MemoryFile
{
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// The position stops at zero but may pass the end; an offset of -4 from the end of 44 bytes gives
// 40.
sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : Length(user);
    file.position = base + offset < 0 ? 0 : base + offset;
    return file.position;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    const sf_count_t available = Length(user) - file.position;
    // Past the end available is negative and n becomes 0; with 10 bytes left, a request for 16
    // gets 10.
    const sf_count_t n = count < available ? count : (available > 0 ? available : 0);
    std::memcpy(out, file.bytes.data() + file.position, static_cast<size_t>(n));
    file.position += n;
    return n;
}

sf_count_t Write(const void* data, sf_count_t count, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    // The buffer grows only past its end, so a header can be rewritten in place: 10 bytes at
    // position 40 of 44 replace 4 and extend it to 50.
    if (file.position + count > Length(user))
        file.bytes.resize(static_cast<size_t>(file.position + count));
    std::memcpy(file.bytes.data() + file.position, data, static_cast<size_t>(count));
    file.position += count;
    return count;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

struct EncodingFormat
{
    ClipEncoding encoding;
    int format;
};

const EncodingFormat kEncodingFormats[] = {
    {ClipEncoding::kWAV, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {ClipEncoding::kAIFF, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {ClipEncoding::kRaw, SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE},
    {ClipEncoding::kOggVorbis, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {ClipEncoding::kMPEG, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

void PutBigEndian16(std::vector<uint8_t>& out, size_t at, unsigned value)
{
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}
} // namespace

// ---- Samples ---------------------------------------------------------------------------------------
std::vector<float> MakeSineWave(float frequency, int sampleRate, int frames, float amplitude)
{
    std::vector<float> wave(static_cast<size_t>(frames));
    // The phase is computed from i in double precision each time, so rounding does not build up
    // along a long wave.
    for (int i = 0; i < frames; ++i)
        wave[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * i / sampleRate));
    return wave;
}

// ---- Encodings ------------------------------------------------------------------------------------
std::vector<uint8_t> EncodeClip(ClipEncoding encoding, const std::vector<float>& frames, int sampleRate)
{
    SF_INFO info = {};
    info.channels = 1;
    info.samplerate = sampleRate;
    for (const EncodingFormat& entry : kEncodingFormats)
        if (entry.encoding == encoding)
            info.format = entry.format;
    SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
    MemoryFile file;
    SNDFILE* handle = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (handle == nullptr)
        return {};
    const sf_count_t written = sf_writef_float(handle, frames.data(), static_cast<sf_count_t>(frames.size()));
    // Closing completes the file through the callbacks, so the bytes are whole only after it, and
    // file must outlive the handle.
    sf_close(handle);
    if (written != static_cast<sf_count_t>(frames.size()))
        return {};
    return file.bytes;
}

std::vector<uint8_t> PCMWavHeader(int bits, int channels, int sampleRate, uint32_t dataBytes)
{
    const uint32_t bytesPerFrame = uint32_t(channels) * uint32_t(bits / 8);
    std::vector<uint8_t> out;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(uint32_t(channels), 2);
    put(uint32_t(sampleRate), 4);
    put(uint32_t(sampleRate) * bytesPerFrame, 4);
    put(bytesPerFrame, 2);
    put(uint32_t(bits), 2);
    tag("data");
    put(dataBytes, 4);
    return out;
}

// ---- The module ----------------------------------------------------------------------------------
std::vector<uint8_t> WriteSineModule()
{
    const int kSampleBytes = 32;
    // Title 20, 31 sample records of 30, length and restart bytes 2, order table 128, tag 4: 1084
    // bytes before the pattern.
    const size_t kHeader = 20 + 31 * 30 + 2 + 128 + 4;
    const size_t kPattern = 64 * 4 * 4;
    std::vector<uint8_t> out(kHeader + kPattern + kSampleBytes, 0);
    std::memcpy(out.data(), "sine", 4);
    // Sample 1: one sine cycle, looped whole, full volume.
    const size_t sample = 20;
    std::memcpy(out.data() + sample, "sine cycle", 10);
    // Lengths and loop points count 16-bit words, so 32 bytes are stored as 16.
    PutBigEndian16(out, sample + 22, kSampleBytes / 2);
    out[sample + 25] = 64;
    PutBigEndian16(out, sample + 26, 0);
    PutBigEndian16(out, sample + 28, kSampleBytes / 2);
    for (int s = 1; s < 31; ++s)
        PutBigEndian16(out, 20 + s * 30 + 28, 1);
    const size_t order = 20 + 31 * 30;
    out[order] = 1;       // one position
    out[order + 1] = 127;
    std::memcpy(out.data() + order + 2 + 128, "M.K.", 4);

    // Row 0: the note (period 254, about 13964 Hz: 436 Hz for a 32-byte cycle),
    // speed 5 and 125 beats per minute; row 9 breaks to the end.
    auto cell = [&](int row, int channel) { return kHeader + size_t(row) * 16 + size_t(channel) * 4; };
    const unsigned period = 254;
    // The first byte shares the period's top bits with the sample number's high nibble; the low
    // nibble, 1, sits in the third byte above the effect.
    out[cell(0, 0)] = static_cast<uint8_t>(0x00 | (period >> 8));
    out[cell(0, 0) + 1] = static_cast<uint8_t>(period & 0xFF);
    out[cell(0, 0) + 2] = 0x10;
    // Effect F sets the speed below 32 and the tempo from 32 up, so the row needs it in two
    // channels. A tick at 125 lasts 2.5 / 125 = 0.02 s: ten rows of 5 ticks make 1 s.
    out[cell(0, 1) + 2] = 0x0F;
    out[cell(0, 1) + 3] = 5;
    out[cell(0, 2) + 2] = 0x0F;
    out[cell(0, 2) + 3] = 125;
    out[cell(9, 0) + 2] = 0x0D;
    // Samples are signed 8-bit: i = 8 gives 100, i = 24 gives -100, stored as 156.
    for (int i = 0; i < kSampleBytes; ++i)
        out[kHeader + kPattern + i] =
            static_cast<uint8_t>(static_cast<int8_t>(std::lround(100.0 * std::sin(2.0 * 3.14159265358979 * i / kSampleBytes))));
    return out;
}
