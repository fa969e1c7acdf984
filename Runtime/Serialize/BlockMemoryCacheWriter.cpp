#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// The blocks are the file cache's: allocations are recorded under its name.
const char* const kBlockSourceFile = "Runtime/Serialize/FileCache";
const int kBlockSourceLine = 192;
} // namespace

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel blockLabel)
    : m_Length(0), m_LockCount(0), m_BlockLabel(blockLabel)
{
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

// Blocks below the old count keep their contents; blocks past the new count are freed.
void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    const size_t oldCount = m_Blocks.size();
    for (size_t i = oldCount; i > count; --i)
        OVANA_FREE(m_BlockLabel, m_Blocks[i - 1]);
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    m_Blocks.resize(count, nullptr);
    for (size_t i = oldCount; i < count; ++i)
        m_Blocks[i] = static_cast<uint8_t*>(
            MallocWithLabel(kBlockSize, 16, m_BlockLabel, 0, kBlockSourceFile, kBlockSourceLine));
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Length = static_cast<uint32_t>(size);
    ResizeBlocks(size / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ResizeBlocks(std::max(static_cast<size_t>(block) + 1, m_Blocks.size()));
    *begin = m_Blocks[block];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}
