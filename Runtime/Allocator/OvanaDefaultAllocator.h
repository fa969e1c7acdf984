#pragma once
// General-purpose heap allocator: every block carries a header and a guard
// word, and every live block is recorded in a bitmap so the allocator can tell
// its own pointers from anyone else's.
//
// Block at P (little-endian): P-12 gap byte count (only when bit 0 of the size
// word is set), P-8 size word (requested size << 1 | gap flag), P-4 low 16 bits
// of the allocator identifier, P-2 0xDFA0 | log2(alignment), then the caller's
// bytes, then the guard 0xFDFDFDFD.

#include <atomic>

#include "Runtime/Allocator/BiasedAllocatorLock.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/FreeBlockBins.h"
#include "Runtime/Allocator/LiveBlockBitmap.h"

class OvanaDefaultAllocator : public BaseAllocator
{
public:
    explicit OvanaDefaultAllocator(const char* name);

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    // A pointer this allocator does not hold is left alone.
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    bool ReallocateIfOwned(void* p, size_t size, int alignment, void*& result) override;
    size_t GetPtrSize(const void* p) const override;
    bool ValidatePointer(const void* p) override;

    static constexpr uint32_t kGuardValue = 0xFDFDFDFD;
    static constexpr uint16_t kHeaderMarker = 0xDFA0;
    // The size word keeps 31 bits of requested size.
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;
    static size_t BlockOverhead(int alignment) { return 11 + static_cast<size_t>(alignment); }

    // Successful allocations and reallocations since construction.
    uint64_t GetHeapCallCount() const { return m_HeapCalls.load(std::memory_order_relaxed); }
    // For tests: whether some thread holds the lock's bias.
    bool IsLockBiased() const { return m_Lock.IsBiased(); }

private:
    void* Place(void* rawBlock, size_t size, int alignment);
    // The common paths of the thread that holds the lock's bias: a kept block
    // in the bitmap's cached leaf. Null or false, with nothing changed, when
    // they do not apply; then the ordinary paths, which do everything, run.
    void* AllocateKeptAsOwner(size_t size, int alignment, size_t rawSize);
    bool DeallocateAsOwner(void* p);
    void* AllocateOrdinary(size_t size, int alignment, size_t rawSize);
    bool DeallocateOrdinary(void* p);
    // The Locked functions are called with m_Lock held.
    bool RecordLocked(void* p, size_t size, int alignment);
    // Written only under the lock, so no atomic read-modify-write is needed.
    void CountHeapCallLocked() { m_HeapCalls.store(m_HeapCalls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

    // Guards the statistics, the bitmap, the kept blocks and the call count.
    BiasedAllocatorLock m_Lock;
    LiveBlockBitmap m_LiveBlocks;
    FreeBlockBins m_FreeBlocks;
    std::atomic<uint64_t> m_HeapCalls{0};
};
