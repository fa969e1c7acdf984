// Compressed container data decoded straight into files of the asset cache.
#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& cacheURL, std::int32_t cacheVersion)
    : m_Cache(cacheURL, cacheVersion)
{
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, std::uint32_t start, std::uint32_t end)
{
    RecordFile(name, start, end, nullptr);
}

void CompressedFileStreamDiskCache::WriteDecompressed(std::uint32_t count)
{
    const std::uint32_t position = GetProcessedSize();
    // Only the first part starts at 0. Space is reserved and the directory read from it before
    // anything is written; if either fails, this part is not written.
    if (position == 0)
    {
        if (!m_Cache.ReserveSpace(GetTotalSize(), *this))
            return;
        if (!ReadDirectory(GetOutputBuffer(), count))
            return;
    }
    m_Cache.WriteWindow(*this, GetOutputBuffer(), position, count);
}

void CompressedFileStreamDiskCache::Finish()
{
    // The decoder and its buffer are released early only after a successful commit; otherwise the
    // destructor frees them.
    if (m_Cache.Commit(*this))
        FreeDecoder();
}
