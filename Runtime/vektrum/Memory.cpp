/*
 * Implements an arena that serves requests by moving a cursor through the last block of a linked
 * chain. Allocate opens a block when the current one cannot hold the request, Reserve opens one
 * ahead of need, and Reset frees the whole chain. Both openers append, so m_Current is the tail
 * and m_Cursor points into it.
 */
#include "Runtime/vektrum/Memory.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"

namespace vektrum
{
namespace memory
{
void* Allocator::AlignAddress(void* ptr, std::size_t align) const
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(ptr);
    // With align 16, 0x1005 becomes 0x1014 and the mask cuts it to 0x1010; an aligned address
    // stays as it is.
    return reinterpret_cast<void*>((address + align - 1) & ~(std::uintptr_t(align) - 1));
}

void Allocator::RecordAllocation(std::size_t, std::size_t, std::size_t, const char*, const char*, int) {}

ChainedAllocator::Block* ChainedAllocator::OpenBlock(std::size_t usable)
{
    // Header, storage and the slack that aligns the storage to 16.
    void* raw = OVANA_MALLOC_ALIGNED(kMemAnimation, sizeof(Block) + usable + 15, 16);
    if (raw == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(raw);
    block->next = nullptr;
    block->data = static_cast<char*>(AlignAddress(static_cast<char*>(raw) + sizeof(Block), 16));
    block->size = usable;
    return block;
}

void* ChainedAllocator::Allocate(std::size_t size, std::size_t align)
{
    if (m_Head == nullptr)
    {
        Block* first = OpenBlock(m_BlockSize);
        if (first == nullptr)
            return nullptr;
        m_Head = m_Current = first;
        m_Cursor = first->data;
    }
    char* end = m_Current->data + m_Current->size;
    // The test counts the worst padding, so 24 bytes at align 16 need 39 left even when the cursor
    // is aligned. What remains in the old block is not used again.
    if (size + align - 1 > static_cast<std::size_t>(end - m_Cursor))
    {
        // Block storage is 16-aligned, so only a wider alignment needs room.
        Block* next = OpenBlock(std::max<std::size_t>(m_BlockSize, size + (align > 16 ? align - 1 : 0)));
        if (next == nullptr)
            return nullptr;
        m_Current->next = next;
        m_Current = next;
        m_Cursor = next->data;
    }
    char* result = static_cast<char*>(AlignAddress(m_Cursor, align));
    // Padding counts too: from offset 4, 8 bytes at align 16 end at 24 and add 20.
    m_AllocatedBytes += static_cast<std::size_t>(result + size - m_Cursor);
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::Reserve(std::size_t bytes)
{
    if (bytes == 0)
        return;
    Block* block = OpenBlock(m_Head == nullptr ? bytes : std::max<std::size_t>(m_BlockSize, bytes));
    if (block == nullptr)
        return;
    if (m_Head == nullptr)
        m_Head = block;
    else
        m_Current->next = block;
    m_Current = block;
    m_Cursor = block->data;
}

void ChainedAllocator::Reset()
{
    for (Block* block = m_Head; block != nullptr;)
    {
        // The header lies inside the memory being freed, so next is read first.
        Block* next = block->next;
        OVANA_FREE(kMemAnimation, block);
        block = next;
    }
    // A null head makes the next Allocate start a new chain, so the arena can be used again.
    m_Head = m_Current = nullptr;
    m_Cursor = nullptr;
    m_AllocatedBytes = 0;
}

std::size_t ChainedAllocator::GetReservedBytes() const
{
    std::size_t total = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        total += block->size;
    return total;
}

int ChainedAllocator::GetBlockCount() const
{
    int count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        ++count;
    return count;
}
} // namespace memory
} // namespace vektrum
