#include "Runtime/Allocator/OvanaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Allocator/LowLevelAllocator.h"

// Sections: header access; allocate; reallocate; release and queries.

// ---- Header access ----------------------------------------------------------
namespace
{
struct BlockHeader
{
    size_t size;
    uint32_t gap;
    int alignment;
};

template <class T>
T ReadAt(const void* p, ptrdiff_t offset)
{
    T value;
    memcpy(&value, static_cast<const char*>(p) + offset, sizeof(T));
    return value;
}

template <class T>
void WriteAt(void* p, ptrdiff_t offset, T value)
{
    memcpy(static_cast<char*>(p) + offset, &value, sizeof(T));
}

// Alignments are powers of two.
int Log2(int value) { return __builtin_ctz(static_cast<unsigned>(value)); }

BlockHeader ReadHeader(const void* p)
{
    const uint32_t sizeWord = ReadAt<uint32_t>(p, -8);
    BlockHeader header;
    header.size = sizeWord >> 1;
    header.gap = (sizeWord & 1) ? ReadAt<uint32_t>(p, -12) : 0;
    header.alignment = 1 << (ReadAt<uint16_t>(p, -2) & 0xF);
    return header;
}

char* RawStart(void* p, const BlockHeader& header) { return static_cast<char*>(p) - 8 - header.gap; }

uint32_t GapFor(const void* rawBlock, int alignment)
{
    const uintptr_t afterHeader = reinterpret_cast<uintptr_t>(rawBlock) + 8;
    return static_cast<uint32_t>((0 - afterHeader) & static_cast<uintptr_t>(alignment - 1));
}

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

bool Unservable(size_t size, int alignment)
{
    const bool powerOfTwo = alignment > 0 && (alignment & (alignment - 1)) == 0;
    return size > OvanaDefaultAllocator::kMaxBlockSize || !powerOfTwo || alignment > (1 << 15);
}
} // namespace

OvanaDefaultAllocator::OvanaDefaultAllocator(const char* name) : BaseAllocator(name)
{
    // The bitmap's nodes are overhead bytes while they exist.
    m_LiveBlocks.AlsoCountNodeBytesIn(&m_BookKeepingMemoryUsage);
}

inline void* OvanaDefaultAllocator::Place(void* rawBlock, size_t size, int alignment)
{
    const uint32_t gap = GapFor(rawBlock, alignment);
    char* p = static_cast<char*>(rawBlock) + 8 + gap;
    if (gap != 0)
        WriteAt<uint32_t>(p, -12, gap);
    WriteAt<uint32_t>(p, -8, static_cast<uint32_t>(size << 1) | (gap != 0 ? 1u : 0u));
    WriteAt<uint16_t>(p, -4, static_cast<uint16_t>(m_AllocatorIdentifier));
    WriteAt<uint16_t>(p, -2, static_cast<uint16_t>(kHeaderMarker | Log2(alignment)));
    WriteAt<uint32_t>(p, static_cast<ptrdiff_t>(size), kGuardValue);
    return p;
}

// Each operation takes the lock once per side of its heap call: the ownership
// answer, the bitmap change and the statistics are made under the same lock,
// and the heap calls run outside it. A block kept from an earlier release
// needs no heap call, so taking one and recording it is one hold of the lock.
inline bool OvanaDefaultAllocator::RecordLocked(void* p, size_t size, int alignment)
{
    if (!m_LiveBlocks.Add(Address(p)))
        return false;
    RegisterAllocationData(size, BlockOverhead(alignment));
    return true;
}

// ---- Allocate ------------------------------------------------------------------
void* OvanaDefaultAllocator::Allocate(size_t size, int alignment)
{
    if (size == 0 || Unservable(size, alignment))
        return nullptr;
    const size_t rawSize = size + BlockOverhead(alignment);
    if (void* p = AllocateKeptAsOwner(size, alignment, rawSize))
        return p;
    return AllocateOrdinary(size, alignment, rawSize);
}

// No call on the way, so it needs no saved registers or stack frame.
inline void* OvanaDefaultAllocator::AllocateKeptAsOwner(size_t size, int alignment, size_t rawSize)
{
    if (!m_Lock.TryLockAsOwner())
        return nullptr;
    void* p = nullptr;
    if (void* rawBlock = m_FreeBlocks.Take(rawSize))
    {
        p = Place(rawBlock, size, alignment);
        if (m_LiveBlocks.AddInCachedLeaf(Address(p)))
        {
            RegisterAllocationData(size, BlockOverhead(alignment));
            CountHeapCallLocked();
        }
        else
        {
            // Back to the bin it just left, for the ordinary path to take again.
            m_FreeBlocks.Keep(rawBlock);
            p = nullptr;
        }
    }
    m_Lock.UnlockAsOwner();
    return p;
}

__attribute__((noinline)) void* OvanaDefaultAllocator::AllocateOrdinary(size_t size, int alignment, size_t rawSize)
{
    void* rawBlock;
    {
        BiasedAllocatorLockGuard lock(m_Lock);
        rawBlock = m_FreeBlocks.Take(rawSize);
        if (rawBlock != nullptr)
        {
            void* p = Place(rawBlock, size, alignment);
            if (RecordLocked(p, size, alignment))
            {
                CountHeapCallLocked();
                return p;
            }
        }
    }
    if (rawBlock != nullptr)
    {
        LowLevelAllocator::Free(rawBlock);
        return nullptr;
    }
    rawBlock = FreeBlockBins::Make(rawSize);
    if (rawBlock == nullptr)
        return nullptr;
    void* p = Place(rawBlock, size, alignment);
    bool recorded;
    {
        BiasedAllocatorLockGuard lock(m_Lock);
        recorded = RecordLocked(p, size, alignment);
        if (recorded)
            CountHeapCallLocked();
    }
    if (!recorded)
    {
        LowLevelAllocator::Free(rawBlock);
        return nullptr;
    }
    return p;
}

// ---- Reallocate --------------------------------------------------------------------
void* OvanaDefaultAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (p == nullptr)
        return Allocate(size, alignment);
    void* result = nullptr;
    ReallocateIfOwned(p, size, alignment, result);
    return result;
}

// The block moves by allocate, copy and release rather than by the heap's own
// realloc: a heap realloc that moves the block has released the old one before
// the new address could be recorded, and recording can fail (a table node may
// not be obtainable). Here the old block stays untouched, valid and recorded
// until its replacement is recorded, so a null result always leaves the
// caller's pointer as it was.
bool OvanaDefaultAllocator::ReallocateIfOwned(void* p, size_t size, int alignment, void*& result)
{
    BlockHeader old{};
    {
        BiasedAllocatorLockGuard lock(m_Lock);
        if (!m_LiveBlocks.Contains(Address(p)))
            return false;
        result = nullptr;
        if (Unservable(size, alignment))
            return true;
        old = ReadHeader(p);
    }

    void* rawBlock = FreeBlockBins::Make(size + BlockOverhead(alignment));
    if (rawBlock == nullptr)
        return true;
    void* moved = Place(rawBlock, size, alignment);
    memcpy(moved, p, old.size < size ? old.size : size);

    bool recorded;
    bool oldReleased = false;
    {
        BiasedAllocatorLockGuard lock(m_Lock);
        recorded = m_LiveBlocks.Add(Address(moved));
        if (recorded)
        {
            // Old size off before the new one goes on, so the peak sees one block.
            oldReleased = m_LiveBlocks.Remove(Address(p));
            if (oldReleased)
                RegisterDeallocationData(old.size, BlockOverhead(old.alignment));
            RegisterAllocationData(size, BlockOverhead(alignment));
            CountHeapCallLocked();
        }
    }
    if (!recorded)
    {
        LowLevelAllocator::Free(rawBlock);
        return true;
    }
    // Not released here when another thread released it meanwhile.
    if (oldReleased)
        LowLevelAllocator::Free(RawStart(p, old));
    result = moved;
    return true;
}

// ---- Release and queries -----------------------------------------------------------
void OvanaDefaultAllocator::Deallocate(void* p) { DeallocateIfOwned(p); }

bool OvanaDefaultAllocator::DeallocateIfOwned(void* p)
{
    if (DeallocateAsOwner(p))
        return true;
    return DeallocateOrdinary(p);
}

inline bool OvanaDefaultAllocator::DeallocateAsOwner(void* p)
{
    if (!m_Lock.TryLockAsOwner())
        return false;
    if (!m_LiveBlocks.RemoveInCachedLeaf(Address(p)))
    {
        m_Lock.UnlockAsOwner();
        return false;
    }
    const BlockHeader header = ReadHeader(p);
    RegisterDeallocationData(header.size, BlockOverhead(header.alignment));
    char* rawBlock = RawStart(p, header);
    const bool kept = m_FreeBlocks.Keep(rawBlock);
    m_Lock.UnlockAsOwner();
    if (!kept)
        LowLevelAllocator::Free(rawBlock);
    return true;
}

__attribute__((noinline)) bool OvanaDefaultAllocator::DeallocateOrdinary(void* p)
{
    char* rawBlock;
    {
        BiasedAllocatorLockGuard lock(m_Lock);
        // The header is only read once the bitmap says p is a live block of ours.
        if (!m_LiveBlocks.Remove(Address(p)))
            return false;
        const BlockHeader header = ReadHeader(p);
        RegisterDeallocationData(header.size, BlockOverhead(header.alignment));
        rawBlock = RawStart(p, header);
        if (m_FreeBlocks.Keep(rawBlock))
            return true;
    }
    LowLevelAllocator::Free(rawBlock);
    return true;
}

bool OvanaDefaultAllocator::Contains(const void* p)
{
    BiasedAllocatorLockGuard lock(m_Lock);
    return m_LiveBlocks.Contains(Address(p));
}

size_t OvanaDefaultAllocator::GetPtrSize(const void* p) const { return ReadHeader(p).size; }

bool OvanaDefaultAllocator::ValidatePointer(const void* p)
{
    const uint16_t marker = ReadAt<uint16_t>(p, -2);
    const BlockHeader header = ReadHeader(p);
    return (marker & 0xFFF0) == kHeaderMarker &&
           reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(header.alignment) == 0 &&
           ReadAt<uint16_t>(p, -4) == static_cast<uint16_t>(m_AllocatorIdentifier) &&
           ReadAt<uint32_t>(p, static_cast<ptrdiff_t>(header.size)) == kGuardValue;
}
