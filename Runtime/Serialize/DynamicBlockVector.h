/*
 * Maps an index to block index / N and place index % N, and grows by adding raw blocks rather than
 * moving elements. m_Size alone tells which places hold constructed elements, so construction and
 * destruction go hand in hand with changing it. Blocks are released in the destructor, not when
 * the vector shrinks.
 */
#pragma once
// A growable sequence stored in fixed blocks of N elements: an element's
// address never changes while the sequence grows.

#include <cstddef>
#include <new>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

template <class T, size_t N>
class dynamic_block_vector
{
public:
    // Elements live on elementLabel, the block list on blockListLabel.
    explicit dynamic_block_vector(int elementLabel, int blockListLabel = kMemDynamicArray)
        : m_Blocks(blockListLabel), m_Size(0), m_Label(elementLabel)
    {
    }
    ~dynamic_block_vector()
    {
        // The blocks are freed as raw memory, so the elements must be destroyed first.
        clear();
        for (T* block : m_Blocks)
            FreeWithLabel(block, m_Label);
    }
    dynamic_block_vector(const dynamic_block_vector&) = delete;
    dynamic_block_vector& operator=(const dynamic_block_vector&) = delete;

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](size_t index) { return m_Blocks[index / N][index % N]; }
    const T& operator[](size_t index) const { return m_Blocks[index / N][index % N]; }

    void push_back(const T& value)
    {
        // The size grows after the constructor returns, so a copy that throws leaves the count
        // unchanged.
        new (Slot(m_Size)) T(value);
        ++m_Size;
    }
    void resize(size_t count)
    {
        while (m_Size > count)
            (*this)[--m_Size].~T();
        while (m_Size < count)
        {
            new (Slot(m_Size)) T();
            ++m_Size;
        }
    }
    // Keeps the blocks for reuse.
    void clear() { resize(0); }

private:
    void* Slot(size_t index)
    {
        // With N = 4, index 8 lies in block 2 and needs three blocks; blocks left from an earlier,
        // larger size are used again.
        while (index / N >= m_Blocks.size())
            m_Blocks.push_back(static_cast<T*>(MallocWithLabel(sizeof(T) * N, alignof(T) < 16 ? 16 : static_cast<int>(alignof(T)), m_Label, 0,
                                                               "Runtime/Serialize/DynamicBlockVector", __LINE__)));
        return &m_Blocks[index / N][index % N];
    }

    dynamic_array<T*> m_Blocks;
    size_t m_Size;
    int m_Label;
};
