#pragma once
// Platform blocks a default heap allocator has released, kept by size class
// for its next allocations of that size, so a block that is freed and made
// again (the usual life of small engine objects) costs no platform heap call.
// A kept block is no allocation: it is off the statistics and out of the
// live-block bitmap from the moment it is released. The owner's lock guards
// the bins. Builds with AddressSanitizer keep nothing, so a use after release
// is still caught there.

#include <cstddef>
#include <cstdint>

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

class FreeBlockBins
{
public:
    FreeBlockBins() = default;
    ~FreeBlockBins();
    FreeBlockBins(const FreeBlockBins&) = delete;
    FreeBlockBins& operator=(const FreeBlockBins&) = delete;

    // A low-level block for `size` bytes: a kept one, its size word set to
    // `size`, or else a new one; null when the platform heap has none. Blocks
    // of a kept size are made with the whole room of their class, so any
    // block of the class can serve any size of the class.
    void* Take(size_t size);
    static void* Make(size_t size);
    // Keeps a released block made by Make or Take; false when its class is
    // full or not kept (the caller then releases it).
    bool Keep(void* block);

    // Classes of 16 bytes, up to about 1 KiB, each with a few blocks. The
    // platform heap's chunks are multiples of 16 bytes holding 8 bytes of its
    // own and the low-level size word: a class is one chunk size, so rounding
    // up to it costs no memory.
    static constexpr size_t kClassBytes = 16;
    static constexpr size_t kRoomOffset = 24;
    static constexpr int kClassCount = 64;
    static constexpr int kBlocksPerClass = 16;
    static size_t ClassOf(size_t size) { return (size + kRoomOffset + kClassBytes - 1) / kClassBytes; }
    static size_t RoomOf(size_t kind) { return kind * kClassBytes - kRoomOffset; }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };
    struct Bin
    {
        FreeBlock* head = nullptr;
        int count = 0;
    };

    Bin m_Bins[kClassCount];
};

// Inline: each is a few instructions on every allocation and release.
inline void* FreeBlockBins::Take(size_t size)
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

inline bool FreeBlockBins::Keep(void* block)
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
