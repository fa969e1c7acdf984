#pragma once
// Base of the four file streams that turn a web container's data part (the
// bytes after its header) into the serialized files it holds, and the
// directory of contained files they all read from the start of the data.
//
// Sections: sizes and limits; contained files; the file stream base.

#include <cstdint>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"

// ---- Sizes and limits ---------------------------------------------------------
constexpr std::uint32_t kWebStreamBlockSize = 102400;
constexpr std::uint32_t kDecompressBufferSize = 262144;
// The data size comes from the download; it is allocated up front, so it is
// bounded rather than trusted (the header could claim up to 4 GiB).
constexpr std::uint32_t kMaxWebStreamDataSize = 256u * 1024u * 1024u;

enum FileStreamKind
{
    kCompressedFileStreamMemory = 0,
    kCompressedFileStreamDiskCache = 1,
    kUncompressedFileStreamMemory = 2,
    kUncompressedFileStreamDiskCache = 3,
};

// ---- Contained files ----------------------------------------------------------
struct FileStreamEntry
{
    std::string name;
    std::uint32_t end;
    std::uint8_t** blocks;  // the stream's 102400-byte blocks; null for the disk-cache kinds
    std::uint32_t start;
};

// A contained name becomes a path inside the cache folder and a path for the
// persistent manager: it may not climb out of either.
bool IsSafeContainedFileName(const std::string& name);

// ---- The file stream base -------------------------------------------------------
class FileStream
{
public:
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual void AddFile(const std::string& name, std::uint32_t start, std::uint32_t end) = 0;
    virtual ~FileStream() = default;
    // Called once when no more data will come.
    virtual void Finish() = 0;
    virtual void Feed(const std::uint8_t* data, std::uint32_t size) = 0;
    virtual int GetKind() const = 0;
    virtual std::uint32_t GetTotalSize() const = 0;
    virtual std::uint32_t GetProcessedSize() const = 0;
    // Compressed kinds only: stores count bytes just decoded into the output buffer.
    virtual void WriteDecompressed(std::uint32_t) {}
    // Memory kinds read the directory again from their first block; true without blocks.
    virtual bool ReadDirectoryFromBlocks(bool) { return true; }

    bool ReadDirectory(const std::uint8_t* data, std::uint32_t length);
    void CheckCRC();

    void SetExpectedCRC(std::uint32_t crc) { m_ExpectedCRC = crc; }
    std::uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }

    // The first error wins; empty while all is well.
    std::string GetError() const;
    bool HasError() const;
    void SetError(const std::string& error);

    // Readers of the entries (the per-frame update) hold this lock while they look.
    WebPluginPlatform::Mutex& GetEntryMutex() const { return m_EntryMutex; }
    const std::vector<FileStreamEntry>& GetEntries() const { return m_Entries; }

protected:
    bool ReadDirectoryFromFirstBlock(std::uint8_t** blocks, std::uint32_t available, bool discardErrors);
    void RecordFile(const std::string& name, std::uint32_t start, std::uint32_t end, std::uint8_t** blocks);

    std::vector<FileStreamEntry> m_Entries;
    std::string m_Error;
    std::uint32_t m_ExpectedCRC = 0;
    mutable WebPluginPlatform::Mutex m_EntryMutex;
};
