#pragma once
// What the two disk-cache file streams share: the temporary folder in the
// asset cache with its "__lock" file, writing each decoded window of data into
// the contained files, and moving the folder into the cache at the end.

#include <cstdint>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"

class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& cacheURL, std::int32_t cacheVersion);
    // An unfinished download leaves nothing behind.
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // The first window: the whole data must fit in the current cache.
    bool ReserveSpace(std::uint64_t needed, FileStream& stream);
    // Writes data (the stream's bytes [position, position + size)) into the
    // contained files that overlap it, in directory order.
    bool WriteWindow(FileStream& stream, const std::uint8_t* data, std::uint32_t position, std::uint32_t size);
    // Registers the finished folder in the cache; false (error set) on failure.
    bool Commit(FileStream& stream);

    const std::string& GetTempFolder() const { return m_TempFolder; }
    std::uint32_t GetWritten() const { return m_Written; }

private:
    bool WriteEntryPart(FileStream& stream, const FileStreamEntry& entry, const std::uint8_t* data,
                        std::uint32_t position, std::uint32_t size, bool& wrote);

    WebPluginPlatform::File m_DataFile;
    int m_LockFile = -1;
    std::string m_CurrentFile;
    std::string m_TempFolder;
    std::string m_CacheURL;
    std::int32_t m_CacheVersion;
    std::uint32_t m_Written = 0;
};
