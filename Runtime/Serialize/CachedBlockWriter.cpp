/*
 * Copies bytes through one locked cache block at a time. The stream position is not stored but
 * computed from the block number and the cursor's offset, so m_Block, m_BlockBegin and m_Cursor
 * have to change together, as they do in SetPosition. InitWrite comes before the first write,
 * because it supplies the cache and the block size, and CompleteWriting comes after the last.
 */
#include "Runtime/Serialize/CachedBlockWriter.h"

#include <algorithm>

CachedBlockWriter::CachedBlockWriter()
    : m_Cursor(nullptr), m_BlockBegin(nullptr), m_BlockEnd(nullptr), m_Block(-1), m_Cache(nullptr), m_CacheSize(0)
{
}

CachedBlockWriter::~CachedBlockWriter()
{
    if (m_Block != -1 && m_Cache != nullptr)
        m_Cache->UnlockCacheBlock(m_Block);
}

void CachedBlockWriter::InitWrite(CacheWriterBase& cache)
{
    m_Cache = &cache;
    m_CacheSize = static_cast<size_t>(cache.GetCacheSize());
    m_Block = 0;
    cache.LockCacheBlock(0, &m_BlockBegin, &m_BlockEnd);
    m_Cursor = m_BlockBegin;
}

void CachedBlockWriter::SetPosition(size_t position)
{
    const int block = static_cast<int>(position / m_CacheSize);
    if (block != m_Block)
    {
        m_Cache->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cache->LockCacheBlock(block, &m_BlockBegin, &m_BlockEnd);
    }
    m_Cursor = m_BlockBegin + (position - static_cast<size_t>(block) * m_CacheSize);
}

void CachedBlockWriter::WriteSlow(const void* data, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const size_t position = GetPosition();
    const size_t inBlock = std::min(size, static_cast<size_t>(m_BlockEnd - m_Cursor));
    std::memcpy(m_Cursor, in, inBlock);
    // Locks the next block before the tail is copied: with 256-byte blocks, 10 bytes at position
    // 250 put 6 in block 0, then position 260 gives block 1 with the cursor at 4, already past the
    // 4 bytes copied below.
    SetPosition(position + size);
    const size_t rest = size - inBlock;
    if (rest > 0)
        std::memcpy(m_BlockBegin, in + inBlock, rest);
}

void CachedBlockWriter::WriteBulk(const void* data, size_t size)
{
    if (size == 0)
        return;
    if (BlockAddress(m_Cursor) + size < BlockAddress(m_BlockEnd))
    {
        std::memcpy(m_Cursor, data, size);
        m_Cursor += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (size > 0)
    {
        // WriteSlow can cross one block boundary but not two, so no piece may exceed the block
        // size.
        const size_t piece = std::min(size, m_CacheSize);
        WriteSlow(in, piece);
        in += piece;
        size -= piece;
    }
}

void CachedBlockWriter::Align()
{
    const uint8_t zero = 0;
    while ((m_Cursor - m_BlockBegin) % 4 != 0)
        Write(&zero, 1);
}

bool CachedBlockWriter::CompleteWriting()
{
    const size_t position = GetPosition();
    m_Cache->UnlockCacheBlock(m_Block);
    // Keeps the destructor from unlocking the block a second time.
    m_Block = -1;
    return m_Cache->CompleteWriting(position);
}
