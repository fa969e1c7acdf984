#pragma once
// Standard-container allocator for node containers (sets, maps, lists): single
// nodes come from one process-wide MemoryPool per node type, so inserting and
// erasing costs a pointer pop and push instead of a heap call; any other
// request goes to the labelled general allocator. Main thread only: the pools
// take no lock.

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"

template <class T>
class PoolNodeAllocator
{
public:
    using value_type = T;
    enum : int { kBubbleSize = 32 * 1024 };

    template <class U>
    struct rebind
    {
        using other = PoolNodeAllocator<U>;
    };

    PoolNodeAllocator() noexcept {}
    template <class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count == 1)
            return static_cast<T*>(GetPool().Allocate());
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), 16, kMemPoolAlloc, 0, OVANA_SOURCE_FILE, __LINE__));
    }

    void deallocate(T* p, size_t count) noexcept
    {
        if (count == 1)
            GetPool().Deallocate(p);
        else
            FreeWithLabel(p, kMemPoolAlloc);
    }

    template <class U>
    bool operator==(const PoolNodeAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const PoolNodeAllocator<U>&) const noexcept { return false; }

private:
    // Made on the first node; its bubbles stay until the process ends, so a
    // container's footprint is its peak use.
    static MemoryPool& GetPool()
    {
        static MemoryPool pool(true, "mempoolalloc", sizeof(T), kBubbleSize, kMemPoolAlloc);
        return pool;
    }
};
