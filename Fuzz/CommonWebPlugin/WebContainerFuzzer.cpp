// Feeds one whole web container (header and data part) through the reader the
// way a web stream does: the header parsed from the first 131072-byte chunk,
// the rest handed to a file stream chunk by chunk, the directory read again
// after each chunk, then the stream finished. One byte of the header's unused
// word picks a disk-cache stream, so contained names reach the file system.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "PlatformDependent/CommonWebPlugin/Cache.h"
#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamChunkPool.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::string g_Library;

std::unique_ptr<FileStream> MakeStream(const WebStreamHeader& header, bool diskCache)
{
    if (header.compressed)
    {
        if (diskCache)
            return std::make_unique<CompressedFileStreamDiskCache>("http://fuzz.example/f.ovana3d", 1);
        return std::make_unique<CompressedFileStreamMemory>();
    }
    std::unique_ptr<UncompressedFileStream> plain;
    if (diskCache)
        plain = std::make_unique<UncompressedFileStreamDiskCache>("http://fuzz.example/f.ovana3d", 1);
    else
        plain = std::make_unique<UncompressedFileStream>();
    plain->SetExpectedSize(header.completeFileSize - header.headerSize);
    return plain;
}

// Every recorded file must lie inside the blocks: reading its first and last
// byte lets the address sanitizer check that.
unsigned TouchEntries(const FileStream& stream)
{
    unsigned sum = 0;
    WebPluginPlatform::MutexLock lock(stream.GetEntryMutex());
    for (const FileStreamEntry& entry : stream.GetEntries())
    {
        if (entry.blocks == nullptr || entry.start >= entry.end)
            continue;
        sum += entry.blocks[entry.start / kWebStreamBlockSize][entry.start % kWebStreamBlockSize];
        const std::uint32_t last = entry.end - 1;
        sum += entry.blocks[last / kWebStreamBlockSize][last % kWebStreamBlockSize];
    }
    return sum;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    char pattern[] = "/tmp/ovana-fuzz-library-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        g_Library = pattern;
    WebPluginPlatform::SetLibraryPath(g_Library);
    std::atexit([] {
        CleanupCachingManager();
        if (!g_Library.empty())
            WebPluginPlatform::DeleteFileOrDirectory(g_Library);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The header has to lie in the first chunk.
    const std::size_t firstChunk = size < kWebStreamChunkSize ? size : kWebStreamChunkSize;
    WebStreamHeader header;
    if (OvanaWebStream::ParseHeader(header, data, data + firstChunk) != kWebStreamHeaderComplete)
        return 0;

    const bool diskCache = (header.unused & 0xFF) == 1;
    std::unique_ptr<FileStream> stream = MakeStream(header, diskCache);
    stream->SetExpectedCRC(header.unused >> 8);

    std::size_t position = header.headerSize;
    std::size_t chunkEnd = firstChunk;
    volatile unsigned sink = 0;
    while (position < size && !stream->HasError())
    {
        stream->Feed(data + position, static_cast<std::uint32_t>(chunkEnd - position));
        stream->ReadDirectoryFromBlocks(true);
        sink = sink + TouchEntries(*stream);
        stream->GetProcessedSize();
        position = chunkEnd;
        chunkEnd = size - position < kWebStreamChunkSize ? size : position + kWebStreamChunkSize;
    }
    stream->Finish();
    stream->ReadDirectoryFromBlocks(false);
    sink = sink + TouchEntries(*stream);
    return 0;
}
