// Plain container data written straight into files of the asset cache.
#include <algorithm>

#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& cacheURL,
                                                                 std::int32_t cacheVersion)
    : m_Cache(cacheURL, cacheVersion)
{
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, std::uint32_t start, std::uint32_t end)
{
    RecordFile(name, start, end, nullptr);
}

void UncompressedFileStreamDiskCache::Feed(const std::uint8_t* data, std::uint32_t size)
{
    if (HasError() || size == 0 || m_Received.load() > m_ExpectedSize)
        return;
    if (!m_DirectoryRead && !CheckExpectedSize())
        return;
    while (size > 0 && !HasError())
    {
        const std::uint32_t piece = std::min(size, kDecompressBufferSize);
        const std::uint32_t position = m_Received.load();
        if (!m_DirectoryRead)
        {
            // The bytes of a piece whose directory cannot be read would never
            // reach the cache, so the stream fails (and its web stream falls
            // back to memory when this is the first data).
            if (!ReadDirectory(data, piece))
                return;
            m_DirectoryRead = true;
            if (!m_Cache.ReserveSpace(m_ExpectedSize, *this))
                return;
        }
        if (!m_Cache.WriteWindow(*this, data, position, piece))
            return;
        const std::uint64_t received = static_cast<std::uint64_t>(position) + piece;
        m_Received.store(received > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(received));
        data += piece;
        size -= piece;
    }
}

// The in-memory finishing step (directory from the first block, CRC over the
// blocks) has nothing to read here: this kind keeps no blocks.
void UncompressedFileStreamDiskCache::Finish() { m_Cache.Commit(*this); }
