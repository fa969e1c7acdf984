#include "Runtime/Allocator/FreeBlockBins.h"


#include "Runtime/Allocator/LowLevelAllocator.h"

#if defined(__SANITIZE_ADDRESS__)
#define OVANA_KEEP_FREE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVANA_KEEP_FREE_BLOCKS 0
#endif
#endif
#ifndef OVANA_KEEP_FREE_BLOCKS
#define OVANA_KEEP_FREE_BLOCKS 1
#endif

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

void* FreeBlockBins::Take(size_t size)
{
    const size_t kind = ClassOf(size);
    if (kind < static_cast<size_t>(kClassCount))
    {
        Bin& bin = m_Bins[kind];
        if (FreeBlock* block = bin.head)
        {
            bin.head = block->next;
            --bin.count;
            LowLevelAllocator::SetSize(block, size);
            return block;
        }
    }
    return nullptr;
}

void* FreeBlockBins::Make(size_t size)
{
    const size_t kind = ClassOf(size);
    if (kind >= static_cast<size_t>(kClassCount))
        return LowLevelAllocator::Malloc(size);
    void* block = LowLevelAllocator::Malloc(RoomOf(kind));
    if (block != nullptr)
        LowLevelAllocator::SetSize(block, size);
    return block;
}

bool FreeBlockBins::Keep(void* block)
{
#if OVANA_KEEP_FREE_BLOCKS
    const size_t kind = ClassOf(LowLevelAllocator::GetSize(block));
    if (kind >= static_cast<size_t>(kClassCount))
        return false;
    Bin& bin = m_Bins[kind];
    if (bin.count >= kBlocksPerClass)
        return false;
    FreeBlock* kept = static_cast<FreeBlock*>(block);
    kept->next = bin.head;
    bin.head = kept;
    ++bin.count;
    return true;
#else
    (void)block;
    return false;
#endif
}
