#pragma once
// Standard-container allocator that takes single nodes from a shared
// fixed-size MemoryPool (not owned); anything larger than a block comes from
// the heap on the pool's label.

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"

template <class T>
class PoolAllocator
{
public:
    using value_type = T;

    template <class U>
    struct rebind
    {
        using other = PoolAllocator<U>;
    };

    explicit PoolAllocator(MemoryPool& pool) noexcept : m_Pool(&pool) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : m_Pool(other.GetPool())
    {
    }

    T* allocate(size_t count)
    {
        if (count == 1 && sizeof(T) <= m_Pool->GetBlockSize())
            return static_cast<T*>(m_Pool->Allocate(sizeof(T)));
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), 16, kMemPoolAlloc, 0, "Runtime/Serialize/PoolAllocator", 33));
    }
    void deallocate(T* p, size_t count) noexcept
    {
        if (count == 1 && sizeof(T) <= m_Pool->GetBlockSize())
            m_Pool->Deallocate(p);
        else
            FreeWithLabel(p, kMemPoolAlloc);
    }

    MemoryPool* GetPool() const noexcept { return m_Pool; }

    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept { return m_Pool == other.GetPool(); }
    template <class U>
    bool operator!=(const PoolAllocator<U>& other) const noexcept { return m_Pool != other.GetPool(); }

private:
    MemoryPool* m_Pool;
};
