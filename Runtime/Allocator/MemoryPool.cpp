#include "Runtime/Allocator/MemoryPool.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kSourceFile = "Runtime/Utilities/MemoryPool";

// Blocks need not be pointer-aligned (a 12-byte block size is common), so the
// link is copied rather than dereferenced.
void* NextFree(const void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

void SetNextFree(void* block, void* next) { memcpy(block, &next, sizeof(next)); }
} // namespace

MemoryPool::MemoryPool(bool, const char*, size_t blockSize, size_t bubbleSize, int label)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize),
      m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / m_BlockSize),
      m_Bubbles(label),
      m_Label(label)
{
}

MemoryPool::~MemoryPool() { DeallocateAll(); }

void* MemoryPool::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        char message[128];
        snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d",
                 static_cast<int>(size), static_cast<int>(m_BlockSize));
        LogMessage(message, 0, kSourceFile, 124, kLogModeError);
        return nullptr;
    }
    if (void* block = TakeHead())
        return block;
    AddBubble();
    return TakeHead();
}

void* MemoryPool::TakeHead()
{
    if (void* block = m_FreeHead)
    {
        m_FreeHead = NextFree(block);
        return block;
    }
    if (m_UntouchedCount == 0)
        return nullptr;
    void* block = m_Untouched;
    m_Untouched += m_BlockSize;
    --m_UntouchedCount;
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    SetNextFree(block, m_FreeHead);
    m_FreeHead = block;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.free_and_clear();
    m_FreeHead = nullptr;
    m_Untouched = nullptr;
    m_UntouchedCount = 0;
}

void MemoryPool::AddBubble()
{
    // A bubble smaller than a block holds no block at all.
    char* bubble = m_BlocksPerBubble == 0 ? nullptr
                                          : static_cast<char*>(MallocWithLabel(m_BubbleSize, 16, m_Label, 0, kSourceFile, 82));
    // Only called with the free list used up, so the bubble's blocks are the
    // whole list: TakeHead hands them out in address order as it reaches them.
    if (bubble != nullptr)
    {
        m_Bubbles.push_back(bubble);
        m_Untouched = bubble;
        m_UntouchedCount = m_BlocksPerBubble;
    }
    else
        LogMessage("out of memory!", 0, kSourceFile, 105, kLogModeError);
}
