/*
 * Makes blocks with room for their whole size class, and returns the kept ones to the platform
 * heap on destruction.
 */
#include "Runtime/Allocator/FreeBlockBins.h"

FreeBlockBins::~FreeBlockBins()
{
    for (Bin& bin : m_Bins)
    {
        while (FreeBlock* block = bin.head)
        {
            bin.head = block->next;
            LowLevelAllocator::Free(block);
        }
        bin.count = 0;
    }
}

void* FreeBlockBins::Make(size_t size)
{
    const size_t kind = ClassOf(size);
    if (kind >= static_cast<size_t>(kClassCount))
        return LowLevelAllocator::Malloc(size);
    // For 100 bytes the class is 139 / 16 = 8 and the room 8 * 16 - 24 = 104; the size word is
    // then set back to 100.
    void* block = LowLevelAllocator::Malloc(RoomOf(kind));
    if (block != nullptr)
        LowLevelAllocator::SetSize(block, size);
    return block;
}
