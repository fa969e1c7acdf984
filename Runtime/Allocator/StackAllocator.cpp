/*
 * Serves allocations by bumping a pointer through one preallocated block and falls back to the
 * labelled heap when an entry does not fit. Each entry has a header just below the returned
 * pointer, linking it to the entry beneath, so m_Top heads a chain through block and heap entries
 * alike. Releasing the top pops it along with the released entries directly under it; releasing a
 * lower entry only marks it. Reallocate resizes in place, moves the entry or grows its heap block,
 * keeping that chain intact.
 */
#include "Runtime/Allocator/StackAllocator.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: entry headers; allocate; release; reallocate; queries.

// ---- Entry headers -------------------------------------------------------------
namespace
{
const char* const kSourceFile = "Runtime/Allocator/StackAllocator";
// The low bit of the size word, which holds the size shifted left by one: a live 100-byte entry
// stores 200, a released one 201.
constexpr size_t kReleasedBit = 1;

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Alignments are powers of two (the manager raises them to at least 16).
uintptr_t AlignUp(uintptr_t value, size_t alignment) { return (value + alignment - 1) & ~uintptr_t(alignment - 1); }

size_t& SizeWord(char* p) { return *reinterpret_cast<size_t*>(p - 24); }
size_t SizeWord(const char* p) { return *reinterpret_cast<const size_t*>(p - 24); }
char*& Previous(char* p) { return *reinterpret_cast<char**>(p - 16); }
char*& RawStart(char* p) { return *reinterpret_cast<char**>(p - 8); }
size_t EntrySize(const char* p) { return SizeWord(p) >> 1; }
bool IsReleased(const char* p) { return (SizeWord(p) & kReleasedBit) != 0; }
} // namespace

// m_BlockSize reads m_Block, so m_Block must be declared first in the class. If the block cannot
// be obtained, the size is 0, InBlock is false for any pointer and entries go to the heap.
StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))), m_BlockSize(m_Block ? blockSize : 0)
{
    m_TotalReservedMemory = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    // Popping first returns overflow entries to the heap; it reads headers inside m_Block, so the
    // block must be freed last.
    while (m_Top)
        Deallocate(m_Top);
    LowLevelAllocator::Free(m_Block);
}

size_t StackAllocator::HeaderRoom(int alignment)
{
    // Rounded up so that an aligned entry start plus this room is again aligned.
    return AlignUp(kEntryHeaderSize, static_cast<size_t>(alignment));
}

bool StackAllocator::InBlock(const void* p) const
{
    return Address(p) >= Address(m_Block) && Address(p) < Address(m_Block) + m_BlockSize;
}

// ---- Allocate ----------------------------------------------------------------------
void* StackAllocator::Allocate(size_t size, int alignment)
{
    const size_t headerRoom = HeaderRoom(alignment);
    // Keeps the size shift and the rounding below from wrapping around.
    if (size > SIZE_MAX / 4)
        return nullptr;
    const size_t need = AlignUp(size + headerRoom, static_cast<size_t>(alignment));
    // With an overflow entry on top this lies outside the block, so later entries normally go to
    // the heap too until it is popped.
    const uintptr_t freeStart = m_Top ? Address(m_Top) + EntrySize(m_Top) : Address(m_Block);
    const uintptr_t blockEnd = Address(m_Block) + m_BlockSize;
    uintptr_t candidate = AlignUp(freeStart, static_cast<size_t>(alignment));
    // Strictly less: an entry needing exactly the remaining space overflows.
    const bool fits = m_Block && candidate >= Address(m_Block) && candidate < blockEnd && need < blockEnd - candidate;
    if (!fits)
    {
        candidate = Address(MallocWithLabel(need, alignment, kMemTempOverflow, 0, kSourceFile, 56));
        if (candidate == 0)
            return nullptr;
    }
    // The strict fit test keeps p below blockEnd even for size 0, so InBlock still recognises the
    // entry on release.
    char* p = reinterpret_cast<char*>(candidate) + headerRoom;
    Previous(p) = m_Top;
    SizeWord(p) = size << 1;
    RawStart(p) = reinterpret_cast<char*>(candidate);
    m_Top = p;
    RegisterAllocationData(size, kEntryHeaderSize);
    return p;
}

// ---- Release -------------------------------------------------------------------------
void StackAllocator::Deallocate(void* pointer)
{
    char* p = static_cast<char*>(pointer);
    // An entry already marked was taken off the statistics when it was marked.
    if (!IsReleased(p))
        RegisterDeallocationData(EntrySize(p), kEntryHeaderSize);
    if (p != m_Top)
    {
        SizeWord(p) |= kReleasedBit;
        return;
    }
    // Pop the top, then every marked entry directly beneath it.
    while (p != nullptr)
    {
        // The link is read before the entry's memory, which holds it, can be freed.
        m_Top = Previous(p);
        if (!InBlock(p))
            FreeWithLabel(RawStart(p), kMemTempOverflow);
        p = (m_Top && IsReleased(m_Top)) ? m_Top : nullptr;
    }
}

// ---- Reallocate ----------------------------------------------------------------------
void* StackAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    char* p = static_cast<char*>(pointer);
    const size_t oldSize = EntrySize(p);
    const size_t a = static_cast<size_t>(alignment);
    const uintptr_t blockEnd = Address(m_Block) + m_BlockSize;

    // With an old size of 100 and an aligned end 200 bytes before blockEnd, sizes up to 299 stay
    // in place.
    if (p == m_Top && InBlock(p) && (Address(p) & (a - 1)) == 0 &&
        (blockEnd - AlignUp(Address(p) + oldSize, a)) + oldSize > size)
    {
        SizeWord(p) = (size << 1) | (SizeWord(p) & kReleasedBit);
        RegisterDeallocationData(oldSize, kEntryHeaderSize);
        RegisterAllocationData(size, kEntryHeaderSize);
        return p;
    }

    if (InBlock(p))
    {
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        memcpy(moved, p, oldSize < size ? oldSize : size);
        // The new entry is now the top, so this only marks p; its space comes back once the
        // entries above are popped.
        Deallocate(p);
        return moved;
    }

    // An overflow entry: grow its heap block and relink the entry above it.
    const size_t headerRoom = HeaderRoom(alignment);
    // The old header may be gone after this call, hence oldSize was read earlier. The contents and
    // the Previous link travel with the copied bytes, which relies on alignment giving the same
    // header room as before.
    char* newStart = static_cast<char*>(ReallocWithLabel(RawStart(p), AlignUp(size + headerRoom, a), alignment,
                                                         kMemTempOverflow, 0, kSourceFile, 100));
    if (newStart == nullptr)
        return nullptr;
    char* moved = newStart + headerRoom;
    SizeWord(moved) = size << 1;
    RawStart(moved) = newStart;
    if (p == m_Top)
        m_Top = moved;
    else
    {
        bool relinked = false;
        // p is used only as an address to compare. The walk stops at the first block entry because
        // overflow entries sit above those.
        for (char* entry = m_Top; entry && !InBlock(entry); entry = Previous(entry))
        {
            if (Previous(entry) == p)
            {
                Previous(entry) = moved;
                relinked = true;
                break;
            }
        }
        if (!relinked)
            LogMessage("Allocation no found in temp allocation list", 0, kSourceFile, 225, kLogModeOutOfMemory);
    }
    RegisterDeallocationData(oldSize, kEntryHeaderSize);
    RegisterAllocationData(size, kEntryHeaderSize);
    return moved;
}

// ---- Queries -------------------------------------------------------------------------
bool StackAllocator::Contains(const void* p)
{
    if (m_Top == nullptr)
        return false;
    // True for any address inside the block while an entry exists, whereas a heap pointer must
    // match an entry exactly.
    if (InBlock(p))
        return true;
    for (char* entry = m_Top; entry && !InBlock(entry); entry = Previous(entry))
        if (entry == p)
            return true;
    return false;
}

size_t StackAllocator::GetPtrSize(const void* p) const { return EntrySize(static_cast<const char*>(p)); }
