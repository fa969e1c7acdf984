#pragma once
// A growable store of 32-bit values in linked chunks (the first of 4096
// bytes, each further one twice the previous), so appending never moves what
// is stored; Collapse copies everything into one contiguous buffer.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

class ChunkedArray
{
public:
    explicit ChunkedArray(int label = kMemGeometryTemp) : m_Label(label) {}
    ~ChunkedArray();
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;

    void Add(std::uint32_t value);
    std::size_t GetCount() const { return m_Count; }
    // The values in order, in one buffer owned by the array (valid until the
    // next Add or the array's end); null when empty.
    const std::uint32_t* Collapse();

private:
    struct Chunk
    {
        Chunk* next;
        std::size_t capacity; // values
        std::size_t used;
        std::uint32_t* Values() { return reinterpret_cast<std::uint32_t*>(this + 1); }
    };

    int m_Label;
    Chunk* m_First = nullptr;
    Chunk* m_Last = nullptr;
    std::size_t m_Count = 0;
    std::uint32_t* m_Collapsed = nullptr;
    std::size_t m_CollapsedCount = 0;
};
