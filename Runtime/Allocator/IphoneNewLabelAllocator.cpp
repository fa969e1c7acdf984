/*
 * Forwards to malloc, realloc and free, going through posix_memalign only for alignments above 16.
 * Ownership is judged by the usable size the heap reports, so no table of blocks is kept.
 */
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <malloc.h>
#include <cstdlib>
#include <cstring>

namespace
{
// The platform heap aligns to 16; a wider alignment is asked for explicitly.
constexpr int kHeapAlignment = 16;

bool IsAligned(const void* p, int alignment) { return reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(alignment) == 0; }

// posix_memalign needs a power of two that is a multiple of the pointer size.
void* AlignedMalloc(size_t size, int alignment)
{
    void* p = nullptr;
    return posix_memalign(&p, static_cast<size_t>(alignment), size) == 0 ? p : nullptr;
}
} // namespace

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    return alignment <= kHeapAlignment ? malloc(size) : AlignedMalloc(size, alignment);
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int alignment)
{
    // realloc to 0 bytes would release the block and answer null, which reads as a failure.
    if (size == 0)
        size = 1;
    void* moved = realloc(p, size);
    // realloc promises only the heap's own alignment, so a wider one may be lost when the block
    // moves and needs a second copy.
    if (moved == nullptr || alignment <= kHeapAlignment || IsAligned(moved, alignment))
        return moved;
    void* aligned = AlignedMalloc(size, alignment);
    if (aligned == nullptr)
        return nullptr;
    // The block already has its new size, so reading size bytes stays in bounds even when it grew.
    memcpy(aligned, moved, size);
    free(moved);
    return aligned;
}

void IphoneNewLabelAllocator::Deallocate(void* p) { free(p); }

// The usable size of null is 0, so null is reported as not owned.
bool IphoneNewLabelAllocator::Contains(const void* p) { return GetBlockSize(p) != 0; }

bool IphoneNewLabelAllocator::DeallocateIfOwned(void* p)
{
    if (GetBlockSize(p) == 0)
        return false;
    free(p);
    return true;
}

size_t IphoneNewLabelAllocator::GetBlockSize(const void* p) const { return malloc_usable_size(const_cast<void*>(p)); }
