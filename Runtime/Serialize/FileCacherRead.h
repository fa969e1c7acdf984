#pragma once
// Read cache over a file: blocks are read on demand into a bounded cache that
// reuses the least recently used unlocked block; large bulk reads bypass it.

#include <string>
#include <vector>

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/File.h"

class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& pathName, int cacheBlockSize, int maximumCachedBlocks);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    int GetCacheSize() const override { return m_CacheBlockSize; }
    std::string GetPathName() const override { return m_PathName; }
    size_t GetFileLength() const override { return m_FileLength; }

    int GetCachedBlockCount() const { return m_CachedBlockCount; }
    bool IsBlockCached(int block) const { return Find(block) != nullptr; }

    // The stream reads this far ahead, so blocks read in file order cost one
    // system read per several blocks.
    static constexpr size_t kReadAheadBytes = 64 * 1024;

private:
    struct CacheEntry
    {
        uint8_t* data = nullptr;
        int block = 0;
        int lockCount = 0;
        unsigned lastUsed = 0;
    };

    // The cache holds a handful of blocks (the persistent manager keeps 2): a
    // short array in block order, searched from the front, asks for no heap
    // call per block.
    CacheEntry* Find(int block);
    const CacheEntry* Find(int block) const;
    // The least recently used unlocked entry (of equal stamps the lowest
    // block), or null.
    CacheEntry* LeastRecentlyUsedUnlocked();
    void FreeLeastRecentlyUsedUnlockedBlock();
    size_t BytesInBlock(int block) const;
    void ReadBlock(CacheEntry& entry);

    std::vector<CacheEntry> m_Cache;
    int m_CachedBlockCount;
    int m_CacheBlockSize;
    int m_MaximumCachedBlocks;
    unsigned m_LastUsedCounter;
    size_t m_FileLength;
    std::string m_PathName;
    File m_File;
};
