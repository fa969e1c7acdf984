/*
 * Presents a list of memory blocks as one stream whose cache block size is the size of those
 * blocks, so cache block n is entry n of the list.
 */
#pragma once
// Read cache over a list of equal memory blocks (web-stream data), not owned.

#include <vector>

#include "Runtime/Serialize/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(const std::vector<uint8_t*>& blocks, size_t totalLength, int cacheBlockSize);
    MemoryCacherReadBlocks(uint8_t* const* blocks, size_t blockCount, size_t totalLength, int cacheBlockSize);

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    // Nothing to release: a lock neither counts nor copies.
    void UnlockCacheBlock(int) override {}
    int GetCacheSize() const override { return m_CacheBlockSize; }
    std::string GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_TotalLength; }
    void* GetAddressOfMemory() override { return m_Blocks.empty() ? nullptr : m_Blocks[0]; }

private:
    // The list of pointers is copied but the bytes are not, so they must outlive this reader.
    std::vector<uint8_t*> m_Blocks;
    size_t m_TotalLength;
    int m_CacheBlockSize;
};
