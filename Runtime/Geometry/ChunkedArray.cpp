/*
 * Appends fill the tail chunk and link a new one only when it is full, so values stay in insertion
 * order along the chain. Collapse walks that chain into a cached contiguous copy, which it reuses
 * until the count changes. A chunk's header and values share one allocation, freed with the copy
 * in the destructor.
 */
#include "Runtime/Geometry/ChunkedArray.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const std::size_t kFirstChunkBytes = 4096;
}

ChunkedArray::~ChunkedArray()
{
    for (Chunk* chunk = m_First; chunk != nullptr;)
    {
        // The link must be read before the chunk that holds it is freed.
        Chunk* next = chunk->next;
        OVANA_FREE(m_Label, chunk);
        chunk = next;
    }
    OVANA_FREE(m_Label, m_Collapsed);
}

void ChunkedArray::Add(std::uint32_t value)
{
    if (m_Last == nullptr || m_Last->used == m_Last->capacity)
    {
        // 4096 bytes hold 1024 values, so the second chunk holds 2048 in 8192 bytes.
        const std::size_t bytes = m_Last == nullptr ? kFirstChunkBytes : m_Last->capacity * 2 * sizeof(std::uint32_t);
        Chunk* chunk = static_cast<Chunk*>(OVANA_MALLOC(m_Label, sizeof(Chunk) + bytes));
        chunk->next = nullptr;
        chunk->capacity = bytes / sizeof(std::uint32_t);
        chunk->used = 0;
        (m_Last != nullptr ? m_Last->next : m_First) = chunk;
        m_Last = chunk;
    }
    m_Last->Values()[m_Last->used++] = value;
    ++m_Count;
}

const std::uint32_t* ChunkedArray::Collapse()
{
    if (m_Count == 0)
        return nullptr;
    // Comparing counts is enough to spot a stale copy because values are only appended, never
    // changed or removed.
    if (m_Collapsed != nullptr && m_CollapsedCount == m_Count)
        return m_Collapsed;
    OVANA_FREE(m_Label, m_Collapsed);
    m_Collapsed = static_cast<std::uint32_t*>(OVANA_MALLOC(m_Label, m_Count * sizeof(std::uint32_t)));
    std::uint32_t* out = m_Collapsed;
    for (Chunk* chunk = m_First; chunk != nullptr; chunk = chunk->next)
    {
        std::memcpy(out, chunk->Values(), chunk->used * sizeof(std::uint32_t));
        out += chunk->used;
    }
    m_CollapsedCount = m_Count;
    return m_Collapsed;
}
