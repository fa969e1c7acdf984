#pragma once
// The write cursor of the stream transfers: appends into the locked block of a
// write cache; only a value that reaches the block end takes the slow path.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/BlockAddress.h"
#include "Runtime/Serialize/CacheWriterBase.h"

class CachedBlockWriter
{
public:
    CachedBlockWriter();
    ~CachedBlockWriter();
    CachedBlockWriter(const CachedBlockWriter&) = delete;
    CachedBlockWriter& operator=(const CachedBlockWriter&) = delete;

    void InitWrite(CacheWriterBase& cache);

    // A value that exactly fills the block takes the slow path, which leaves
    // the writer at the start of the next block.
    inline void Write(const void* data, size_t size)
    {
        if (BlockAddress(m_Cursor) + size >= BlockAddress(m_BlockEnd))
            WriteSlow(data, size);
        else
        {
            std::memcpy(m_Cursor, data, size);
            m_Cursor += size;
        }
    }
    void WriteSlow(const void* data, size_t size);
    void WriteBulk(const void* data, size_t size);
    void Align();

    size_t GetPosition() const
    {
        return static_cast<size_t>(m_Cursor - m_BlockBegin) + static_cast<size_t>(m_Block) * m_CacheSize;
    }
    bool CompleteWriting();

private:
    void SetPosition(size_t position);

    uint8_t* m_Cursor;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    int m_Block;
    CacheWriterBase* m_Cache;
    size_t m_CacheSize;
};
