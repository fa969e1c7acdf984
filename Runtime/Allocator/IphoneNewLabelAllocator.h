#pragma once
// Thin layer over the platform heap for the global allocation operators
// (allocator "IOS new_delete"). It keeps no statistics.

#include "Runtime/Allocator/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    // Asks the platform heap, which is only defined for its own blocks: the
    // memory manager therefore asks this allocator last about foreign pointers.
    bool Contains(const void* p) override;
    // The global operators' release: one heap query, no further dispatch.
    bool DeallocateIfOwned(void* p) override;
    size_t GetBlockSize(const void* p) const;
};
