/*
 * Two ways to take in the same container bytes through Feed, with m_Received counting what has
 * arrived. The base class copies them into memory blocks, while the derived one passes them to a
 * DiskCacheWriter and keeps no blocks. Both compare the expected size with the limit before
 * storing anything, then use it to size the blocks or the cache reservation. Finish ends the
 * stream: the base reads the directory and checks the CRC, the disk version commits the cache.
 */
#pragma once
// The plain file streams ("OvanaRaw" containers): the data part is the
// uncompressed data itself.

#include <atomic>
#include <cstdint>
#include <string>

#include "PlatformDependent/CommonWebPlugin/DiskCacheWriter.h"
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamBlocks.h"

class UncompressedFileStream : public FileStream
{
public:
    void AddFile(const std::string& name, std::uint32_t start, std::uint32_t end) override;
    void Finish() override;
    void Feed(const std::uint8_t* data, std::uint32_t size) override;
    int GetKind() const override { return kUncompressedFileStreamMemory; }
    std::uint32_t GetTotalSize() const override { return m_ExpectedSize; }
    std::uint32_t GetProcessedSize() const override { return m_Received.load(); }
    bool ReadDirectoryFromBlocks(bool discardErrors) override;

    // Set by the container (complete size minus header size) before the first Feed.
    void SetExpectedSize(std::uint32_t size) { m_ExpectedSize = size; }
    // Null until the first Feed has allocated the blocks.
    std::uint8_t** GetBlocks() const { return m_Blocks.GetArray(); }

protected:
    bool CheckExpectedSize();

    std::uint32_t m_ExpectedSize = 0;
    // Stays at 0xFFFFFFFF instead of wrapping when the count would overflow.
    std::atomic<std::uint32_t> m_Received{0};

private:
    WebStreamBlocks m_Blocks;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& cacheURL, std::int32_t cacheVersion);

    void AddFile(const std::string& name, std::uint32_t start, std::uint32_t end) override;
    void Finish() override;
    void Feed(const std::uint8_t* data, std::uint32_t size) override;
    int GetKind() const override { return kUncompressedFileStreamDiskCache; }
    bool ReadDirectoryFromBlocks(bool) override { return true; }

    const std::string& GetTempFolder() const { return m_Cache.GetTempFolder(); }

private:
    DiskCacheWriter m_Cache;
    // Set once ReadDirectory accepts the first piece, so later pieces skip the size check, the
    // directory and the reservation.
    bool m_DirectoryRead = false;
};
