/*
 * Turns a source of encoded bytes into a decoder, choosing between the sndfile and module
 * libraries. The two sources clamp reads to their own span, so a decoder sees a file region or a
 * memory block as if it began at 0. With a known type, a table picks the library and that
 * library's answer is final. With an unknown type, sndfile is tried first and the module library
 * second, both over one shared source.
 */
#include "Runtime/Audio/Kit/Decoder.h"

#include <cstring>

namespace AudioKit
{
// ---- Byte sources ------------------------------------------------------------------------------
MemoryByteSource::MemoryByteSource(const uint8_t* bytes, int64_t size, bool copy) : m_Bytes(bytes), m_Size(size)
{
    // Without a copy, the caller's bytes must outlive this source. With one, m_Bytes must point
    // into m_Copy, or reads would still go to the caller's buffer.
    if (copy)
    {
        m_Copy.assign(bytes, bytes + size);
        m_Bytes = m_Copy.data();
    }
}

int64_t MemoryByteSource::ReadAt(int64_t position, void* out, int64_t count)
{
    if (position < 0 || position >= m_Size || count <= 0)
        return 0;
    // A read over the end is shortened: with a size of 10, a position of 8 and a count of 5, 2
    // bytes are copied and 2 is returned.
    const int64_t available = m_Size - position;
    const int64_t n = count < available ? count : available;
    std::memcpy(out, m_Bytes + position, static_cast<size_t>(n));
    return n;
}

FileRegionByteSource::~FileRegionByteSource()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

Result FileRegionByteSource::Open(const std::string& path, uint32_t offset, uint32_t length,
                                  std::unique_ptr<ByteSource>& source)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return kErrFileNotFound;
    std::fseek(file, 0, SEEK_END);
    const int64_t fileSize = std::ftell(file);
    // Summed in 64 bits, so a large offset and length cannot wrap round and pass the check below.
    const int64_t end = static_cast<int64_t>(offset) + (length == 0 ? 0 : static_cast<int64_t>(length));
    // A region past the file's end would read whatever follows as sound.
    if (fileSize < 0 || static_cast<int64_t>(offset) > fileSize || end > fileSize)
    {
        std::fclose(file);
        return kErrFileBad;
    }
    std::unique_ptr<FileRegionByteSource> region(new FileRegionByteSource());
    region->m_File = file;
    region->m_Offset = offset;
    region->m_Length = length == 0 ? fileSize - offset : length;
    source = std::move(region);
    return kOK;
}

int64_t FileRegionByteSource::ReadAt(int64_t position, void* out, int64_t count)
{
    if (position < 0 || position >= m_Length || count <= 0)
        return 0;
    const int64_t available = m_Length - position;
    const int64_t n = count < available ? count : available;
    // Each read seeks first, so reads may come in any order. Positions count from the region's
    // start: 20 in a region at 100 is byte 120 of the file.
    if (std::fseek(m_File, static_cast<long>(m_Offset + position), SEEK_SET) != 0)
        return 0;
    return static_cast<int64_t>(std::fread(out, 1, static_cast<size_t>(n), m_File));
}

// ---- Opening one ---------------------------------------------------------------------------------
namespace
{
enum DecoderLibrary
{
    kLibrarySndfile,
    kLibraryModule,
    kLibraryNone,
};

struct TypeDecoder
{
    SoundType type;
    DecoderLibrary library;
};

// The audio-queue decoder is a phone's hardware: not here, so its type has no entry.
const TypeDecoder kTypeDecoders[] = {
    {kTypeWAV, kLibrarySndfile},       {kTypeAIFF, kLibrarySndfile}, {kTypeRaw, kLibrarySndfile},
    {kTypeOggVorbis, kLibrarySndfile}, {kTypeMPEG, kLibrarySndfile}, {kTypeMOD, kLibraryModule},
    {kTypeS3M, kLibraryModule},        {kTypeXM, kLibraryModule},    {kTypeIT, kLibraryModule},
};

DecoderLibrary LibraryFor(SoundType type)
{
    for (const TypeDecoder& entry : kTypeDecoders)
        if (entry.type == type)
            return entry.library;
    return kLibraryNone;
}

// A second reader over the same bytes, for a second try at recognising them.
class SharedByteSource : public ByteSource
{
public:
    explicit SharedByteSource(std::shared_ptr<ByteSource> inner) : m_Inner(std::move(inner)) {}
    int64_t Size() const override { return m_Inner->Size(); }
    int64_t ReadAt(int64_t position, void* out, int64_t count) override { return m_Inner->ReadAt(position, out, count); }

private:
    std::shared_ptr<ByteSource> m_Inner;
};
} // namespace

Result OpenDecoder(std::unique_ptr<ByteSource> source, SoundType suggested, const CreateSoundExInfo* info,
                   std::unique_ptr<Decoder>& decoder)
{
    // A named type gets one try: when its library refuses the bytes, the other is not asked.
    if (suggested != kTypeUnknown)
    {
        switch (LibraryFor(suggested))
        {
        case kLibrarySndfile: return OpenSndfileDecoder(std::move(source), suggested, info, decoder);
        case kLibraryModule: return OpenModuleDecoder(std::move(source), suggested, decoder);
        case kLibraryNone: return kErrFormat;
        }
    }
    // Each library takes ownership of the source it is given, so a failed first try would take the
    // bytes with it. Sharing keeps them for the second.
    std::shared_ptr<ByteSource> shared(std::move(source));
    if (OpenSndfileDecoder(std::unique_ptr<ByteSource>(new SharedByteSource(shared)), kTypeUnknown, info, decoder) == kOK)
        return kOK;
    return OpenModuleDecoder(std::unique_ptr<ByteSource>(new SharedByteSource(shared)), kTypeUnknown, decoder);
}
} // namespace AudioKit
