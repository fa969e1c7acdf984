#pragma once
// Which allocator holds a block, as the allocator tests check it.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

// The name of the allocator whose memory holds p, or "none".
inline const char* OwnerName(const void* p)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(p);
    return owner ? owner->GetName() : "none";
}
