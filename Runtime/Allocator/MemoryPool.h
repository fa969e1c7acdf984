#pragma once
// Blocks of one fixed size handed out from large allocations ("bubbles"), with
// a free list threaded through the unused blocks. Memory goes back only when
// the whole pool is emptied or destroyed.

#include <cstddef>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

class MemoryPool
{
public:
    // A block must hold the free-list link (a pointer).
    static constexpr size_t kMinBlockSize = sizeof(void*);

    MemoryPool(bool threadCheck, const char* name, size_t blockSize, size_t bubbleSize, int label = kMemPoolAlloc);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate() { return Allocate(m_BlockSize); }
    void* Allocate(size_t size);
    void Deallocate(void* block);
    void DeallocateAll();

    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

private:
    void AddBubble();

    size_t m_BlockSize;
    size_t m_BubbleSize;
    size_t m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_FreeHead = nullptr;
    int m_Label;
};
