/*
 * Serves file blocks from a small array of entries, each holding a buffer, a lock count and a use
 * stamp. LockCacheBlock finds or loads a block, stamps it and counts the lock; UnlockCacheBlock
 * takes the lock back and trims a cache that grew past its limit. A block's pointers hold good
 * while it is locked, since eviction passes over locked entries. DirectRead goes straight to the
 * file and leaves the cache alone.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

FileCacherRead::FileCacherRead(const std::string& pathName, int cacheBlockSize, int maximumCachedBlocks)
    : m_CachedBlockCount(0), m_CacheBlockSize(cacheBlockSize), m_MaximumCachedBlocks(maximumCachedBlocks),
      m_LastUsedCounter(0), m_FileLength(0), m_PathName(PathToAbsolutePath(pathName))
{
    m_FileLength = ::GetFileLength(m_PathName);
    // A failed open is reported but still leaves a working object: IsOpen() is then false, and
    // both ReadBlock and DirectRead deliver zeros.
    if (!m_File.Open(m_PathName, kReadPermission, kSilentReturnOnOpenFail))
        ErrorString("Could not open file " + m_PathName + " for read");
    else
        m_File.SetBufferSize(kReadAheadBytes);
    // One more than the limit, because the cache exceeds it when a new block is asked for while
    // the others are locked.
    m_Cache.reserve(static_cast<size_t>(maximumCachedBlocks > 0 ? maximumCachedBlocks + 1 : 1));
}

FileCacherRead::~FileCacherRead()
{
    for (CacheEntry& entry : m_Cache)
        OVANA_FREE(kMemFile, entry.data);
    m_File.Close();
}

FileCacherRead::CacheEntry* FileCacherRead::Find(int block)
{
    for (CacheEntry& entry : m_Cache)
        if (entry.block == block)
            return &entry;
    return nullptr;
}

const FileCacherRead::CacheEntry* FileCacherRead::Find(int block) const
{
    return const_cast<FileCacherRead*>(this)->Find(block);
}

size_t FileCacherRead::BytesInBlock(int block) const
{
    const size_t start = static_cast<size_t>(block) * static_cast<size_t>(m_CacheBlockSize);
    if (start >= m_FileLength)
        return 0;
    const size_t left = m_FileLength - start;
    // A 1000-byte file in 256-byte blocks has 232 bytes in block 3, which starts at 768; block 4
    // starts at 1024 and has none.
    return left < static_cast<size_t>(m_CacheBlockSize) ? left : static_cast<size_t>(m_CacheBlockSize);
}

FileCacherRead::CacheEntry* FileCacherRead::LeastRecentlyUsedUnlocked()
{
    // Entries stay in block order, so of equal stamps the lowest block wins.
    CacheEntry* victim = nullptr;
    for (CacheEntry& entry : m_Cache)
    {
        if (entry.lockCount != 0)
            continue;
        if (victim == nullptr || entry.lastUsed < victim->lastUsed)
            victim = &entry;
    }
    return victim;
}

void FileCacherRead::FreeLeastRecentlyUsedUnlockedBlock()
{
    CacheEntry* victim = LeastRecentlyUsedUnlocked();
    if (victim == nullptr)
        return;
    // The buffer goes first, as erase shifts later entries down and victim would then no longer
    // point at this one.
    OVANA_FREE(kMemFile, victim->data);
    m_Cache.erase(m_Cache.begin() + (victim - m_Cache.data()));
    --m_CachedBlockCount;
}

void FileCacherRead::ReadBlock(CacheEntry& entry)
{
    const size_t bytes = BytesInBlock(entry.block);
    const int read = bytes > 0 && m_File.IsOpen()
                         ? m_File.Read(entry.block * m_CacheBlockSize, entry.data, static_cast<int>(bytes))
                         : 0;
    // A failed or short read leaves zeros, never stale bytes.
    if (read < m_CacheBlockSize)
        std::memset(entry.data + read, 0, static_cast<size_t>(m_CacheBlockSize - read));
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    CacheEntry* entry = Find(block);
    if (entry == nullptr)
    {
        uint8_t* data = nullptr;
        if (m_CachedBlockCount >= m_MaximumCachedBlocks)
        {
            // The least recently used block's memory takes the new block:
            // the same release and allocation, without the heap calls.
            if (CacheEntry* victim = LeastRecentlyUsedUnlocked())
            {
                data = victim->data;
                m_Cache.erase(m_Cache.begin() + (victim - m_Cache.data()));
                --m_CachedBlockCount;
            }
        }
        // Reached below the limit, or at it when no entry is unlocked; in the second case the
        // cache grows past the limit until UnlockCacheBlock trims it.
        if (data == nullptr)
            data = static_cast<uint8_t*>(OVANA_MALLOC_ALIGNED(kMemFile, static_cast<size_t>(m_CacheBlockSize), 16));
        CacheEntry made;
        made.block = block;
        made.data = data;
        ReadBlock(made);
        auto at = m_Cache.begin();
        while (at != m_Cache.end() && at->block < block)
            ++at;
        entry = &*m_Cache.insert(at, made);
        ++m_CachedBlockCount;
    }
    entry->lastUsed = ++m_LastUsedCounter;
    ++entry->lockCount;
    *begin = entry->data;
    *end = entry->data + BytesInBlock(block);
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    CacheEntry* entry = Find(block);
    // Unlocking a block that is not cached is a caller's mistake; ignore it.
    if (entry == nullptr || entry->lockCount == 0)
        return;
    --entry->lockCount;
    // One block is freed per final unlock; the victim is the least recently used unlocked entry,
    // which need not be the block just released.
    if (entry->lockCount == 0 && m_CachedBlockCount > m_MaximumCachedBlocks)
        FreeLeastRecentlyUsedUnlockedBlock();
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // A range past the file's end is logged, then read anyway; the part a short read leaves out is
    // zeroed.
    if (position > m_FileLength || m_FileLength - position < size)
        LogStringMode("m_FileSize - position < size", 0x8011);
    const int read = m_File.IsOpen() ? m_File.Read(static_cast<int>(position), destination, static_cast<int>(size)) : 0;
    if (static_cast<size_t>(read) < size)
        std::memset(static_cast<uint8_t*>(destination) + read, 0, size - static_cast<size_t>(read));
}
