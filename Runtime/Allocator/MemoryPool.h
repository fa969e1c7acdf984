#pragma once
// Blocks of one fixed size handed out from large allocations ("bubbles"), with
// a free list threaded through the unused blocks. Memory goes back only when
// the whole pool is emptied or destroyed.
//
// A new bubble's blocks are not threaded all at once: its untouched rest counts
// as the tail of the free list and is handed out in address order, the order
// the threading would give, without a pass over blocks a small pool may never
// use.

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
    // The free list's head: a released block, else the next untouched block
    // of the newest bubble; null when neither is left.
    void* TakeHead();

    size_t m_BlockSize;
    size_t m_BubbleSize;
    size_t m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    // Released blocks, most recent first; the untouched blocks follow them.
    void* m_FreeHead = nullptr;
    char* m_Untouched = nullptr;
    size_t m_UntouchedCount = 0;
    int m_Label;
};
