/*
 * Supplies what allocators inherit unless they override it: an identifier from a process-wide
 * counter, and ownership checks followed by the matching action.
 */
#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Constant-initialised so allocators built from static initialisers get ids in order.
std::atomic<uint32_t> g_NextAllocatorIdentifier{16};
}

// The counter is read before it is raised, so the first allocator gets 16.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(g_NextAllocatorIdentifier.fetch_add(1))
{
}

// Allocators without their own version report failure and leave the block untouched.
void* BaseAllocator::Reallocate(void*, size_t, int) { return nullptr; }

void* BaseAllocator::operator new(size_t size)
{
    return MallocWithLabel(size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void BaseAllocator::operator delete(void* p) { FreeWithLabel(p, kMemNewDelete); }

bool BaseAllocator::DeallocateIfOwned(void* p)
{
    if (!Contains(p))
        return false;
    Deallocate(p);
    return true;
}

// True means only that p was owned; result may still be null. On false, result is not written.
bool BaseAllocator::ReallocateIfOwned(void* p, size_t size, int alignment, void*& result)
{
    if (!Contains(p))
        return false;
    result = Reallocate(p, size, alignment);
    return true;
}
