// The sampled-sound decoder: WAV, AIFF, raw, Ogg Vorbis and MPEG through
// libsndfile, reading the kit's byte source through its virtual I/O.
#include <sndfile.h>

#include "Runtime/Audio/Kit/Decoder.h"

namespace AudioKit
{
namespace
{
// Pairs a libsndfile container code with the kit's type; Open compares it under the type mask,
// apart from the encoding bits.
struct MajorType
{
    int major;
    SoundType type;
};

const MajorType kMajorTypes[] = {
    {SF_FORMAT_WAV, kTypeWAV},        {SF_FORMAT_AIFF, kTypeAIFF}, {SF_FORMAT_RAW, kTypeRaw},
    {SF_FORMAT_OGG, kTypeOggVorbis},  {SF_FORMAT_MPEG, kTypeMPEG},
};

struct SubtypeFormat
{
    int subtype;
    SoundFormat format;
    int bits;
};

// Compressed subtypes decode to 16-bit samples.
const SubtypeFormat kSubtypeFormats[] = {
    {SF_FORMAT_PCM_S8, kFormatPCM8, 8},  {SF_FORMAT_PCM_U8, kFormatPCM8, 8},   {SF_FORMAT_PCM_16, kFormatPCM16, 16},
    {SF_FORMAT_PCM_24, kFormatPCM24, 24}, {SF_FORMAT_PCM_32, kFormatPCM32, 32}, {SF_FORMAT_FLOAT, kFormatPCMFloat, 32},
};

// The raw layout a creation info names, by the kit's format number.
const int kRawSubtypes[] = {0, SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT};

// The byte source is read by absolute offset and is given no cursor, so the position libsndfile
// expects a file to have is kept here.
struct VirtualFile
{
    ByteSource* source;
    sf_count_t position;
};

sf_count_t VirtualLength(void* user)
{
    return static_cast<VirtualFile*>(user)->source->Size();
}

// From position 100, an offset of -20 with SEEK_CUR gives 80. A target before the start is held at
// 0, but one past the end is accepted as it is, leaving the next read to ReadAt.
sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user)
{
    VirtualFile& file = *static_cast<VirtualFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.source->Size();
    sf_count_t target = base + offset;
    if (target < 0)
        target = 0;
    file.position = target;
    return target;
}

sf_count_t VirtualRead(void* out, sf_count_t count, void* user)
{
    VirtualFile& file = *static_cast<VirtualFile*>(user);
    // The position advances by what was actually delivered, so a short read leaves it right behind
    // the last byte.
    const sf_count_t n = file.source->ReadAt(file.position, out, count);
    file.position += n;
    return n;
}

// The handle is opened for reading only, but the table needs an entry; it reports that nothing was
// written.
sf_count_t VirtualWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t VirtualTell(void* user)
{
    return static_cast<VirtualFile*>(user)->position;
}

// The order is fixed by libsndfile's struct: length, seek, read, write, tell.
SF_VIRTUAL_IO gVirtualIO = {&VirtualLength, &VirtualSeek, &VirtualRead, &VirtualWrite, &VirtualTell};

class SndfileDecoder : public Decoder
{
public:
    // m_Source has to stay declared before m_File: members are initialised in declaration order,
    // and m_File takes its raw pointer from the already filled m_Source.
    explicit SndfileDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)), m_File{m_Source.get(), 0} {}
    ~SndfileDecoder() override
    {
        // Closed in the destructor body, while the source and the virtual file that the handle
        // refers to still exist.
        if (m_Handle != nullptr)
            sf_close(m_Handle);
    }

    // The suggested type matters only for raw data; anything else is recognised by libsndfile from
    // the bytes. A failure after the handle is open needs no cleanup here, as the destructor
    // closes it.
    Result Open(SoundType suggested, const CreateSoundExInfo* info)
    {
        SF_INFO sfInfo = {};
        if (suggested == kTypeRaw)
        {
            // Raw bytes carry no layout: what the info does not say is mono 16-bit at 44100 Hz.
            const int format = info != nullptr && info->format != kFormatNone ? info->format : kFormatPCM16;
            // The format number indexes kRawSubtypes below, so this range check also keeps the
            // lookup inside the table.
            if (format < kFormatPCM8 || format > kFormatPCMFloat)
                return kErrFormat;
            // libsndfile wants format, channels and rate filled in beforehand for raw data, and a
            // zero format for all others.
            sfInfo.format = SF_FORMAT_RAW | kRawSubtypes[format];
            sfInfo.channels = info != nullptr && info->channelCount > 0 ? info->channelCount : 1;
            sfInfo.samplerate = info != nullptr && info->defaultFrequency > 0 ? info->defaultFrequency : 44100;
        }
        // The handle keeps the address of m_File for its callbacks, so this object must stay where
        // it is while the handle is open.
        m_Handle = sf_open_virtual(&gVirtualIO, SFM_READ, &sfInfo, &m_File);
        if (m_Handle == nullptr)
            return kErrFormat;
        // Hostile headers: nothing the mixer could not take.
        if (sfInfo.channels < 1 || sfInfo.channels > 8 || sfInfo.samplerate < 1 || sfInfo.samplerate > 384000)
            return kErrFormat;
        m_Format.type = kTypeUnknown;
        for (const MajorType& entry : kMajorTypes)
            if ((sfInfo.format & SF_FORMAT_TYPEMASK) == entry.major)
                m_Format.type = entry.type;
        // A container that libsndfile opens but the table lacks is reported as WAV rather than
        // refused.
        if (m_Format.type == kTypeUnknown)
            m_Format.type = kTypeWAV;
        // These defaults stand for any encoding without a table entry, such as Vorbis. They only
        // describe the sound; Read delivers floats in every case.
        m_Format.format = kFormatPCM16;
        m_Format.bits = 16;
        for (const SubtypeFormat& entry : kSubtypeFormats)
            if ((sfInfo.format & SF_FORMAT_SUBMASK) == entry.subtype)
            {
                m_Format.format = entry.format;
                m_Format.bits = entry.bits;
            }
        m_Format.channels = sfInfo.channels;
        m_Format.sampleRate = sfInfo.samplerate;
        // A count that is not positive, or is 2^40 or more, is stored as 0, and the open still
        // succeeds. Callers must therefore accept a length of 0 here.
        m_Format.frames = sfInfo.frames > 0 && sfInfo.frames < (sf_count_t(1) << 40) ? static_cast<uint64_t>(sfInfo.frames) : 0;
        return kOK;
    }

    // Counts are in frames, so the buffer must hold frames * channels floats.
    int64_t Read(float* interleaved, int64_t frames) override { return sf_readf_float(m_Handle, interleaved, frames); }
    bool Seek(uint64_t frame) override { return sf_seek(m_Handle, static_cast<sf_count_t>(frame), SEEK_SET) >= 0; }

private:
    std::unique_ptr<ByteSource> m_Source;
    VirtualFile m_File;
    SNDFILE* m_Handle = nullptr;
};
} // namespace

Result OpenSndfileDecoder(std::unique_ptr<ByteSource> source, SoundType suggested, const CreateSoundExInfo* info,
                          std::unique_ptr<Decoder>& decoder)
{
    // The decoder owns the source from here on. If Open fails, both are destroyed on return, so
    // the caller cannot try another decoder with the same source; its decoder pointer is left as
    // it was.
    std::unique_ptr<SndfileDecoder> opened(new SndfileDecoder(std::move(source)));
    const Result result = opened->Open(suggested, info);
    if (result != kOK)
        return result;
    decoder = std::move(opened);
    return kOK;
}
} // namespace AudioKit
