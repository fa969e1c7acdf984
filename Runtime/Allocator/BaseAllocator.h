#pragma once
// The interface every allocator behind the memory manager implements, with the
// statistics the out-of-memory overview prints.

#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, int alignment) = 0;
    virtual void* Reallocate(void* p, size_t size, int alignment);
    virtual void Deallocate(void* p) = 0;
    // True when this allocator handed out p and it is still live.
    virtual bool Contains(const void* p) = 0;
    // Contains and then Deallocate or Reallocate, for the manager's routing;
    // false, with nothing done, when p is not this allocator's. Allocators
    // that lock override them to answer and act under one lock.
    virtual bool DeallocateIfOwned(void* p);
    // On true, result is Reallocate's (null on failure, p still valid).
    virtual bool ReallocateIfOwned(void* p, size_t size, int alignment, void*& result);

    virtual size_t GetAllocatedMemorySize() const { return m_TotalRequestedBytes; }
    virtual size_t GetAllocatorSizeTotalUsed() const { return m_TotalRequestedBytes + m_BookKeepingMemoryUsage; }
    virtual size_t GetReservedSizeTotal() const { return m_TotalReservedMemory; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakRequestedBytes; }
    // Requested size of a live allocation, for allocators that keep headers.
    virtual size_t GetPtrSize(const void*) const { return 0; }
    // Checks the bookkeeping around a live allocation (header, guard word).
    virtual bool ValidatePointer(const void*) { return false; }

    const char* GetName() const { return m_Name; }
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }
    size_t GetBookKeepingMemoryUsage() const { return m_BookKeepingMemoryUsage; }
    size_t GetNumberOfAllocations() const { return m_NumAllocations; }

    // Allocators are objects of the global operators (label "NewDelete").
    static void* operator new(size_t size);
    static void operator delete(void* p);
    static void* operator new(size_t, void* where) { return where; }
    static void operator delete(void*, void*) {}

protected:
    void RegisterAllocationData(size_t requestedSize, size_t overhead)
    {
        m_TotalRequestedBytes += requestedSize;
        m_BookKeepingMemoryUsage += overhead;
        if (m_TotalRequestedBytes > m_PeakRequestedBytes)
            m_PeakRequestedBytes = m_TotalRequestedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocationData(size_t requestedSize, size_t overhead)
    {
        m_TotalRequestedBytes -= requestedSize;
        m_BookKeepingMemoryUsage -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    size_t m_TotalRequestedBytes = 0;
    size_t m_TotalReservedMemory = 0;
    size_t m_BookKeepingMemoryUsage = 0;
    size_t m_PeakRequestedBytes = 0;
    size_t m_NumAllocations = 0;
};
