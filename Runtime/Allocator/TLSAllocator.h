#pragma once
// The allocator registered for temporary labels: forwards every call to the
// calling thread's StackAllocator, found through one thread-specific value.
// There is one instance (the memory manager's), so the value is a plain
// thread-local pointer: cheaper than a key lookup on every temporary allocation.

#include "Runtime/Allocator/StackAllocator.h"

class TLSAllocator : public BaseAllocator
{
public:
    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedSizeTotal() const override;
    size_t GetPtrSize(const void* p) const override;

    // Out of line: the thread-local is then reached only from the unit that
    // defines it, which knows it needs no dynamic initialisation.
    StackAllocator* GetCurrentAllocator() const;
    void SetCurrentAllocator(StackAllocator* allocator);

private:
    static thread_local StackAllocator* t_Current;
};
