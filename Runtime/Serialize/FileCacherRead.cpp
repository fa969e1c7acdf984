#include "Runtime/Serialize/FileCacherRead.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

FileCacherRead::FileCacherRead(const std::string& pathName, int cacheBlockSize, int maximumCachedBlocks)
    : m_CachedBlockCount(0), m_CacheBlockSize(cacheBlockSize), m_MaximumCachedBlocks(maximumCachedBlocks),
      m_LastUsedCounter(0), m_FileLength(0), m_PathName(PathToAbsolutePath(pathName))
{
    m_FileLength = ::GetFileLength(m_PathName);
    if (!m_File.Open(m_PathName, kReadPermission, kSilentReturnOnOpenFail))
        ErrorString("Could not open file " + m_PathName + " for read");
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Cache)
        OVANA_FREE(kMemFile, entry.second.data);
    m_File.Close();
}

size_t FileCacherRead::BytesInBlock(int block) const
{
    const size_t start = static_cast<size_t>(block) * static_cast<size_t>(m_CacheBlockSize);
    if (start >= m_FileLength)
        return 0;
    const size_t left = m_FileLength - start;
    return left < static_cast<size_t>(m_CacheBlockSize) ? left : static_cast<size_t>(m_CacheBlockSize);
}

void FileCacherRead::FreeLeastRecentlyUsedUnlockedBlock()
{
    // The map is ordered by block number, so of equal stamps the lowest block wins.
    auto victim = m_Cache.end();
    for (auto it = m_Cache.begin(); it != m_Cache.end(); ++it)
    {
        if (it->second.lockCount != 0)
            continue;
        if (victim == m_Cache.end() || it->second.lastUsed < victim->second.lastUsed)
            victim = it;
    }
    if (victim == m_Cache.end())
        return;
    OVANA_FREE(kMemFile, victim->second.data);
    m_Cache.erase(victim);
    --m_CachedBlockCount;
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    auto found = m_Cache.find(block);
    if (found == m_Cache.end())
    {
        if (m_CachedBlockCount >= m_MaximumCachedBlocks)
            FreeLeastRecentlyUsedUnlockedBlock();
        CacheEntry entry;
        entry.block = block;
        entry.data = static_cast<uint8_t*>(OVANA_MALLOC_ALIGNED(kMemFile, static_cast<size_t>(m_CacheBlockSize), 16));
        const size_t bytes = BytesInBlock(block);
        const int read = bytes > 0 && m_File.IsOpen()
                             ? m_File.Read(block * m_CacheBlockSize, entry.data, static_cast<int>(bytes))
                             : 0;
        // A failed or short read leaves zeros, never stale heap bytes.
        if (read < m_CacheBlockSize)
            std::memset(entry.data + read, 0, static_cast<size_t>(m_CacheBlockSize - read));
        found = m_Cache.emplace(block, entry).first;
        ++m_CachedBlockCount;
    }
    CacheEntry& entry = found->second;
    entry.lastUsed = ++m_LastUsedCounter;
    ++entry.lockCount;
    *begin = entry.data;
    *end = entry.data + BytesInBlock(block);
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    auto found = m_Cache.find(block);
    // Unlocking a block that is not cached is a caller's mistake; ignore it.
    if (found == m_Cache.end() || found->second.lockCount == 0)
        return;
    --found->second.lockCount;
    if (found->second.lockCount == 0 && m_CachedBlockCount > m_MaximumCachedBlocks)
        FreeLeastRecentlyUsedUnlockedBlock();
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_FileLength || m_FileLength - position < size)
        LogStringMode("m_FileSize - position < size", 0x8011);
    const int read = m_File.IsOpen() ? m_File.Read(static_cast<int>(position), destination, static_cast<int>(size)) : 0;
    if (static_cast<size_t>(read) < size)
        std::memset(static_cast<uint8_t*>(destination) + read, 0, size - static_cast<size_t>(read));
}
