#pragma once
// Standard-container allocator that takes single nodes from a MemoryPool, so
// inserting and erasing costs a pointer pop and push instead of a heap call;
// any other request goes to the labelled general allocator.
//
// Two kinds of pool: one shared by the caller (not owned; its block size
// bounds the nodes it serves), or, default-constructed, one process-wide
// pool per node type (main thread only: the pools take no lock; their bubbles
// stay until the process ends, so a container's footprint is its peak use).

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"

template <class T>
class PoolAllocator
{
public:
    using value_type = T;
    enum : int { kBubbleSize = 32 * 1024 };

    template <class U>
    struct rebind
    {
        using other = PoolAllocator<U>;
    };

    // The process-wide pool of T's nodes.
    PoolAllocator() noexcept : m_Pool(nullptr) {}
    explicit PoolAllocator(MemoryPool& pool) noexcept : m_Pool(&pool) {}
    // A rebound copy keeps a shared pool; the process-wide kind stays per type.
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : m_Pool(other.GetSharedPool())
    {
    }

    T* allocate(size_t count)
    {
        MemoryPool& pool = GetPool();
        if (count == 1 && sizeof(T) <= pool.GetBlockSize())
            return static_cast<T*>(pool.Allocate(sizeof(T)));
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), 16, kMemPoolAlloc, 0, OVANA_SOURCE_FILE, __LINE__));
    }

    void deallocate(T* p, size_t count) noexcept
    {
        MemoryPool& pool = GetPool();
        if (count == 1 && sizeof(T) <= pool.GetBlockSize())
            pool.Deallocate(p);
        else
            FreeWithLabel(p, kMemPoolAlloc);
    }

    // Null for the process-wide kind.
    MemoryPool* GetSharedPool() const noexcept { return m_Pool; }

    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept { return m_Pool == other.GetSharedPool(); }
    template <class U>
    bool operator!=(const PoolAllocator<U>& other) const noexcept { return m_Pool != other.GetSharedPool(); }

private:
    MemoryPool& GetPool() const noexcept { return m_Pool != nullptr ? *m_Pool : GetTypePool(); }

    // Made on the first node.
    static MemoryPool& GetTypePool()
    {
        static MemoryPool pool(true, "mempoolalloc", sizeof(T), kBubbleSize, kMemPoolAlloc);
        return pool;
    }

    MemoryPool* m_Pool;
};
