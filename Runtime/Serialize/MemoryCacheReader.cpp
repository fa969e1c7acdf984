#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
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
    *begin = m_Data.data() + start;
    *end = *begin + std::min<size_t>(m_Data.size() - start, kMemoryCacheBlockSize);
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
