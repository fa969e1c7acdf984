#include "Runtime/Serialize/MemoryCacheReader.h"

#include <cstring>

void MemoryCacheReader::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const size_t start = static_cast<size_t>(block) * kMemoryCacheBlockSize;
    ++m_LockCount;
    if (m_Data.size() <= start)
    {
        *begin = *end = nullptr;
        return;
    }
    // The bytes after the block are in memory too and live as long as the
    // vector: the block is handed out up to the data's end, so a reader goes
    // from block to block only when it jumps, never once a block, which cost
    // a value read in memory about as much as the read itself.
    *begin = m_Data.data() + start;
    *end = m_Data.data() + m_Data.size();
}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_Data.size() || m_Data.size() - position < size)
    {
        std::memset(destination, 0, size);
        return;
    }
    std::memcpy(destination, m_Data.data() + position, size);
}
