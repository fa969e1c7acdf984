/*
 * Sends allocator calls to the stack installed for the calling thread, and answers null, zero or
 * false while there is none. A thread therefore calls SetCurrentAllocator with its stack before
 * its first allocation, and gives a block back while that same stack is installed, since only the
 * current thread's stack is asked.
 */
#include "Runtime/Allocator/TLSAllocator.h"

thread_local StackAllocator* TLSAllocator::t_Current = nullptr;

StackAllocator* TLSAllocator::GetCurrentAllocator() const { return t_Current; }
void TLSAllocator::SetCurrentAllocator(StackAllocator* allocator) { t_Current = allocator; }

// Clears the pointer of the constructing thread alone; in other threads it starts as null.
TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name) { SetCurrentAllocator(nullptr); }

// The stack is not deleted here: whoever installed it still has to free it.
TLSAllocator::~TLSAllocator() { SetCurrentAllocator(nullptr); }

void* TLSAllocator::Allocate(size_t size, int alignment)
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack ? stack->Allocate(size, alignment) : nullptr;
}

void* TLSAllocator::Reallocate(void* p, size_t size, int alignment)
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack ? stack->Reallocate(p, size, alignment) : nullptr;
}

void TLSAllocator::Deallocate(void* p)
{
    // With no stack installed the release does nothing.
    if (StackAllocator* stack = GetCurrentAllocator())
        stack->Deallocate(p);
}

bool TLSAllocator::Contains(const void* p)
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack && stack->Contains(p);
}

size_t TLSAllocator::GetAllocatedMemorySize() const
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack ? stack->GetAllocatedMemorySize() : 0;
}

size_t TLSAllocator::GetAllocatorSizeTotalUsed() const
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack ? stack->GetAllocatorSizeTotalUsed() : 0;
}

size_t TLSAllocator::GetReservedSizeTotal() const
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack ? stack->GetReservedSizeTotal() : 0;
}

size_t TLSAllocator::GetPtrSize(const void* p) const
{
    StackAllocator* stack = GetCurrentAllocator();
    return stack ? stack->GetPtrSize(p) : 0;
}
