/*
 * Grows the vector to cover the locked block, at least doubling its capacity when it must
 * reallocate, and cuts it to the written size at the end.
 */
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <algorithm>

void MemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    // Locking block 2 needs 768 bytes, but a vector that is already longer keeps its length.
    const size_t needed = std::max(static_cast<size_t>(kMemoryCacheBlockSize) * (block + 1), m_Data.size());
    if (m_Data.capacity() < needed)
        m_Data.reserve(std::max(2 * m_Data.capacity(), needed));
    // Every byte of a locked block is written before it counts.
    m_Data.resize_uninitialized(needed);
    *begin = m_Data.data() + static_cast<size_t>(kMemoryCacheBlockSize) * block;
    *end = *begin + kMemoryCacheBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Data.resize_uninitialized(size);
    // Cutting the size can leave spare capacity, so an owned buffer is then copied into one
    // reserved at the exact size.
    if (m_Data.owns_data() && m_Data.capacity() != size)
    {
        ByteVector trimmed(m_Data.get_memory_label());
        trimmed.reserve(size);
        trimmed.assign(m_Data.begin(), m_Data.end());
        m_Data.swap(trimmed);
    }
    return true;
}
