#pragma once
// Test-side writer of streamed web containers: the directory and contained
// files, the LZMA-compressed ("OvanaWeb") or plain ("OvanaRaw") data part, and
// the container header in front of it.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct ContainedFile
{
    std::string name;
    Bytes data;
};

struct WebContainerOptions
{
    bool compressed = true;
    std::uint32_t streamVersion = 3;
    std::uint32_t levelsBeforeLoad = 1;
    // Uncompressed ends of the levels; empty: one level ending with the data.
    std::vector<std::uint32_t> levelEnds;
    // Written as the complete size; 0 means the real one.
    std::uint32_t completeFileSizeOverride = 0;
};

// Directory (file count, then name, offset, size per file; big-endian) and the
// files one after the other.
Bytes MakeContainerData(const std::vector<ContainedFile>& files);
// Directory bytes only, with offsets and sizes as given (for broken directories).
struct RawDirectoryEntry
{
    std::string name;
    std::uint32_t offset;
    std::uint32_t size;
};
Bytes MakeRawDirectory(const std::vector<RawDirectoryEntry>& entries);
// Uncompressed end of each file in the data made by MakeContainerData.
std::vector<std::uint32_t> ContainedFileEnds(const std::vector<ContainedFile>& files);

// 13-byte LZMA header (properties, 8-byte little-endian size) and the stream.
Bytes LzmaCompress(const Bytes& data);

Bytes MakeWebHeader(const WebContainerOptions& options, std::uint32_t dataPartSize, std::uint32_t uncompressedSize);
Bytes MakeWebContainer(const std::vector<ContainedFile>& files, const WebContainerOptions& options = {});

// The CRC-32 a container's files must have (their bytes in directory order).
std::uint32_t ContainerCRC(const std::vector<ContainedFile>& files);
// Bytes of a repeatable pattern that compresses somewhat but not trivially.
Bytes MakePatternBytes(std::size_t size, std::uint32_t seed);

void AppendBigEndian(Bytes& out, std::uint32_t value);
