/*
 * Builds a web container from the inside out: the directory and file bytes form one block, the
 * block is optionally LZMA-compressed, and a header is put in front. MakeWebContainer runs these
 * steps in that order because the header stores the size of the block both before and after
 * compression. Directory offsets count from the start of the uncompressed block, so DirectorySize
 * must match what MakeRawDirectory writes byte for byte. The functions keep no state between
 * calls.
 */
#include "DataTools/WebContainerWriter/WebContainerWriter.h"

#include <lzma/LzmaEnc.h>
#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace
{
// The LZMA encoder passes its allocator as the first argument, which is not needed here.
void* WriterAlloc(void*, size_t size) { return std::malloc(size); }
void WriterFree(void*, void* address) { std::free(address); }
ISzAlloc g_WriterAllocator = {&WriterAlloc, &WriterFree};

void AppendString(Bytes& out, const std::string& text)
{
    // The NUL marks the end for a reader, so the text itself must not contain one.
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
} // namespace

void AppendBigEndian(Bytes& out, std::uint32_t value)
{
    // Takes the highest byte first: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes MakeRawDirectory(const std::vector<RawDirectoryEntry>& entries)
{
    Bytes out;
    AppendBigEndian(out, static_cast<std::uint32_t>(entries.size()));
    for (const RawDirectoryEntry& entry : entries)
    {
        AppendString(out, entry.name);
        AppendBigEndian(out, entry.offset);
        AppendBigEndian(out, entry.size);
    }
    return out;
}

static std::uint32_t DirectorySize(const std::vector<ContainedFile>& files)
{
    // 4 bytes for the count, then per file the name, its NUL and two 4-byte numbers. One file
    // named "a" gives 4 + 1 + 1 + 8 = 14.
    std::uint32_t size = 4;
    for (const ContainedFile& file : files)
        size += static_cast<std::uint32_t>(file.name.size()) + 1 + 8;
    return size;
}

std::vector<std::uint32_t> ContainedFileEnds(const std::vector<ContainedFile>& files)
{
    std::vector<std::uint32_t> ends;
    // Starts after the directory, so a single file "a" of 5 bytes ends at 19. The results can
    // serve directly as levelEnds.
    std::uint32_t offset = DirectorySize(files);
    for (const ContainedFile& file : files)
    {
        offset += static_cast<std::uint32_t>(file.data.size());
        ends.push_back(offset);
    }
    return ends;
}

Bytes MakeContainerData(const std::vector<ContainedFile>& files)
{
    std::vector<RawDirectoryEntry> entries;
    std::uint32_t offset = DirectorySize(files);
    for (const ContainedFile& file : files)
    {
        // Entries and data are both laid out in the order of files; changing only one of the two
        // would make the offsets point at the wrong bytes.
        entries.push_back({file.name, offset, static_cast<std::uint32_t>(file.data.size())});
        offset += static_cast<std::uint32_t>(file.data.size());
    }
    Bytes out = MakeRawDirectory(entries);
    for (const ContainedFile& file : files)
        out.insert(out.end(), file.data.begin(), file.data.end());
    return out;
}

Bytes LzmaCompress(const Bytes& data)
{
    CLzmaEncProps props;
    // Sets the defaults, so it has to come before the fields changed below.
    LzmaEncProps_Init(&props);
    props.level = 5;
    props.dictSize = 1 << 20;
    props.numThreads = 1;
    // Room for the 13-byte header and for data that grows when encoded; the fixed 4096 covers very
    // small inputs.
    Bytes out(13 + data.size() + data.size() / 2 + 4096);
    SizeT destLen = out.size() - 13;
    SizeT propsSize = 5;
    // The 0 asks for no end marker, so a decoder relies on the size field to know where to stop.
    // destLen goes in as the free space and comes back as the bytes written.
    SRes result = LzmaEncode(out.data() + 13, &destLen, data.data(), data.size(), &props, out.data(), &propsSize, 0,
                             nullptr, &g_WriterAllocator, &g_WriterAllocator);
    if (result != SZ_OK || propsSize != 5)
        throw std::runtime_error("LZMA encoding failed");
    std::uint64_t size = data.size();
    // Bytes 5 to 12, lowest first: a size of 300 starts with 2C 01.
    for (int i = 0; i < 8; ++i)
        out[5 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    out.resize(13 + destLen);
    return out;
}

Bytes MakeWebHeader(const WebContainerOptions& options, std::uint32_t dataPartSize, std::uint32_t uncompressedSize)
{
    std::vector<std::uint32_t> levelEnds = options.levelEnds;
    if (levelEnds.empty())
        levelEnds.push_back(uncompressedSize);

    Bytes fields;  // everything after headerSize
    AppendBigEndian(fields, options.levelsBeforeLoad);
    AppendBigEndian(fields, static_cast<std::uint32_t>(levelEnds.size()));
    // The levels share the size of the whole data part; only the uncompressed end differs.
    for (std::uint32_t end : levelEnds)
    {
        AppendBigEndian(fields, dataPartSize);
        AppendBigEndian(fields, end);
    }

    Bytes header;
    AppendString(header, options.compressed ? "OvanaWeb" : "OvanaRaw");
    AppendBigEndian(header, options.streamVersion);
    AppendString(header, "3.x.x");
    AppendString(header, "4.0.1f1");
    AppendBigEndian(header, 0);
    // The size counts its own 4 bytes and the optional fields after the levels. For the default
    // options with one level: 31 bytes so far + 4 + 16 + 4 + 4 = 59.
    const std::uint32_t headerSize = static_cast<std::uint32_t>(header.size() + 4 + fields.size()) +
                                     (options.streamVersion >= 2 ? 4 : 0) + (options.streamVersion >= 3 ? 4 : 0);
    AppendBigEndian(header, headerSize);
    header.insert(header.end(), fields.begin(), fields.end());
    if (options.streamVersion >= 2)
    {
        // With a 59-byte header and 100 bytes of data the real value is 159.
        const std::uint32_t complete =
            options.completeFileSizeOverride ? options.completeFileSizeOverride : headerSize + dataPartSize;
        AppendBigEndian(header, complete);
    }
    if (options.streamVersion >= 3)
        AppendBigEndian(header, 0);
    return header;
}

Bytes MakeWebContainer(const std::vector<ContainedFile>& files, const WebContainerOptions& options)
{
    const Bytes data = MakeContainerData(files);
    const Bytes part = options.compressed ? LzmaCompress(data) : data;
    Bytes container = MakeWebHeader(options, static_cast<std::uint32_t>(part.size()),
                                    static_cast<std::uint32_t>(data.size()));
    container.insert(container.end(), part.begin(), part.end());
    return container;
}

std::uint32_t ContainerCRC(const std::vector<ContainedFile>& files)
{
    // This call returns zlib's starting value. Directory bytes stay out of the sum, so renaming a
    // file does not change it.
    uLong crc = crc32(0, nullptr, 0);
    for (const ContainedFile& file : files)
        crc = crc32(crc, file.data.data(), static_cast<uInt>(file.data.size()));
    return static_cast<std::uint32_t>(crc);
}

Bytes MakePatternBytes(std::size_t size, std::uint32_t seed)
{
    Bytes out(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i)
    {
        // Steps for text bytes too, so a byte depends only on its index and the seed, and a
        // shorter result is a prefix of a longer one. With seed 0, indices 0 to 6 give 'a' and 7
        // to 13 give 'b'; 48 to 63 are noise.
        state = state * 1103515245u + 12345u;
        // Mostly text-like runs, some noise: LZMA has work to do on both.
        out[i] = (i % 64 < 48) ? static_cast<std::uint8_t>('a' + (i / 7 + seed) % 26)
                               : static_cast<std::uint8_t>(state >> 24);
    }
    return out;
}
