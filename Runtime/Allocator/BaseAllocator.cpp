#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Constant-initialised so allocators built from static initialisers get ids in order.
std::atomic<uint32_t> g_NextAllocatorIdentifier{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(g_NextAllocatorIdentifier.fetch_add(1))
{
}

void* BaseAllocator::Reallocate(void*, size_t, int) { return nullptr; }

void* BaseAllocator::operator new(size_t size)
{
    return MallocWithLabel(size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void BaseAllocator::operator delete(void* p) { FreeWithLabel(p, kMemNewDelete); }

void BaseAllocator::RegisterAllocationData(size_t requestedSize, size_t overhead)
{
    m_TotalRequestedBytes += requestedSize;
    m_BookKeepingMemoryUsage += overhead;
    if (m_TotalRequestedBytes > m_PeakRequestedBytes)
        m_PeakRequestedBytes = m_TotalRequestedBytes;
    ++m_NumAllocations;
}

void BaseAllocator::RegisterDeallocationData(size_t requestedSize, size_t overhead)
{
    m_TotalRequestedBytes -= requestedSize;
    m_BookKeepingMemoryUsage -= overhead;
    --m_NumAllocations;
}
