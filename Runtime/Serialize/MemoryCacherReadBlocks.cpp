/*
 * Hands out pointers straight into the caller's memory blocks, so locking copies nothing and
 * changes no state.
 */
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const std::vector<uint8_t*>& blocks, size_t totalLength, int cacheBlockSize)
    : m_Blocks(blocks), m_TotalLength(totalLength), m_CacheBlockSize(cacheBlockSize)
{
}

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t* const* blocks, size_t blockCount, size_t totalLength,
                                               int cacheBlockSize)
    : m_Blocks(blocks, blocks + blockCount), m_TotalLength(totalLength), m_CacheBlockSize(cacheBlockSize)
{
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const size_t start = static_cast<size_t>(block) * static_cast<size_t>(m_CacheBlockSize);
    // A block outside the list or the length gives two nulls. The last block may be partly filled:
    // with 256-byte blocks and 600 bytes in total, block 2 starts at 512 and ends after 88.
    if (block < 0 || static_cast<size_t>(block) >= m_Blocks.size() || start >= m_TotalLength)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(static_cast<size_t>(m_CacheBlockSize), m_TotalLength - start);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    // The blocks need not be adjacent in memory, so a range cannot be copied with one memcpy from
    // the first.
    CopyFromCacheReader(*this, destination, position, size);
}
