/*
 * Decodes a compressed container piece by piece and leaves the destination of the bytes to two
 * subclasses, one for memory blocks and one for the disk cache. Feed reads the header once, then
 * fills a shared output buffer and calls WriteDecompressed for each filled part. A subclass must
 * use those bytes before it returns, because the next step overwrites them. Input has to be fed in
 * order, starting with the header.
 */
#pragma once
// The LZMA-compressed file streams ("OvanaWeb" containers): the data part is a
// 13-byte LZMA header (5 property bytes, the uncompressed size as 8 bytes
// little-endian) followed by the compressed bytes.

#include <atomic>
#include <cstdint>
#include <string>

#include "PlatformDependent/CommonWebPlugin/DiskCacheWriter.h"
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamBlocks.h"

constexpr std::uint32_t kLzmaHeaderSize = 13;

struct LzmaDecoderState;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream() = default;
    ~CompressedFileStream() override;

    void Feed(const std::uint8_t* data, std::uint32_t size) override;
    // Stays 0 until the header has been accepted.
    std::uint32_t GetTotalSize() const override { return m_UncompressedSize; }
    std::uint32_t GetProcessedSize() const override { return m_Produced.load(); }

protected:
    // Null before the header is read and after FreeDecoder.
    const std::uint8_t* GetOutputBuffer() const { return m_OutputBuffer; }
    void FreeDecoder();

private:
    bool ReadLzmaHeader(const std::uint8_t* data, std::uint32_t size);

    bool m_LzmaHeaderRead = false;
    LzmaDecoderState* m_Decoder = nullptr;
    std::uint32_t m_UncompressedSize = 0;
    // Atomic, so progress can be read from another thread while Feed runs.
    std::atomic<std::uint32_t> m_Produced{0};
    std::uint8_t* m_OutputBuffer = nullptr;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    void AddFile(const std::string& name, std::uint32_t start, std::uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedFileStreamMemory; }
    void WriteDecompressed(std::uint32_t count) override;
    bool ReadDirectoryFromBlocks(bool discardErrors) override;

    std::uint8_t** GetBlocks() const { return m_Blocks.GetArray(); }

private:
    WebStreamBlocks m_Blocks;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& cacheURL, std::int32_t cacheVersion);

    void AddFile(const std::string& name, std::uint32_t start, std::uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedFileStreamDiskCache; }
    void WriteDecompressed(std::uint32_t count) override;

    const std::string& GetTempFolder() const { return m_Cache.GetTempFolder(); }

private:
    // Takes the decoded parts in order, each with its position in the uncompressed data.
    DiskCacheWriter m_Cache;
};
