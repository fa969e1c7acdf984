/*
 * Holds a contiguous run of elements whose storage comes from the labelled allocator or from
 * outside. Allocation happens in reserve alone; the resizes, push_back, assign and insert call it
 * when the capacity is too small and then write. Growth may move the storage, so pointers,
 * references and iterators taken earlier must not be used afterwards. Shrinking, erase and clear
 * change the size and keep the block. Indexes and positions are not checked.
 */
#pragma once
// The engine's growable array on a memory label. Elements are moved bytewise,
// so the element type must be trivially copyable. The top bit of the capacity
// marks storage the array does not own (handed in from outside): it is copied
// into owned storage on the first growth and never released.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"

template <class T>
class dynamic_array
{
    static_assert(std::is_trivially_copyable<T>::value, "dynamic_array moves its elements bytewise");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = size_t;

    // Shares m_Capacity with the element count, so code that needs the count must go through
    // capacity(), which masks this bit out.
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    explicit dynamic_array(int label = kMemDynamicArray) : m_Label(label) {}
    dynamic_array(size_t count, const T& value, int label = kMemDynamicArray) : m_Label(label) { resize_initialized(count, value); }
    // The copy takes the other's label but gets storage of its own, even when the other array uses
    // outside storage.
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    // Swapping with a freshly defaulted array leaves the other one empty, owning nothing and
    // carrying the default label.
    dynamic_array(dynamic_array&& other) noexcept { swap(other); }
    ~dynamic_array() { release_owned(); }

    // Keeps this array's label and reuses its storage if the elements fit; with outside storage
    // that means writing into the outside block.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            // Freeing first means the swap hands the other array an empty state instead of the old
            // elements.
            free_and_clear();
            swap(other);
        }
        return *this;
    }

    // ---- Access -------------------------------------------------------------
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    // Needs a non-empty array: with size 0 the index would wrap.
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    int get_memory_label() const { return m_Label; }

    // ---- Growth -------------------------------------------------------------
    void reserve(size_t count)
    {
        // Never shrinks, and leaves outside storage in use as long as it is large enough.
        if (count <= capacity())
            return;
        // The allocator did not hand out this block, so it cannot be reallocated. The elements are
        // copied to a new one and the outside block is left to its owner.
        if (!owns_data())
        {
            T* owned = static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), m_Label, 0,
                                                       "Runtime/Utilities/dynamic_array", 282));
            if (m_Size != 0)
                memcpy(static_cast<void*>(owned), m_Data, m_Size * sizeof(T));
            m_Data = owned;
        }
        else
        {
            m_Data = static_cast<T*>(ReallocWithLabel(m_Data, count * sizeof(T), alignof(T), m_Label, 0,
                                                      "Runtime/Utilities/dynamic_array", 299));
        }
        // A plain count has the top bit clear, which marks the new storage as owned.
        m_Capacity = count;
    }

    // Grows by doubling (at least 1) and returns the new last slot.
    T& push_back()
    {
        if (m_Size + 1 > capacity())
            grow();
        // The slot holds whatever bytes were there before; the caller has to assign it.
        return m_Data[m_Size++];
    }
    void push_back(const T& value)
    {
        const T copy = value; // value may live in this array's storage
        push_back() = copy;
    }
    // Must not be called on an empty array, whose size would wrap.
    void pop_back() { --m_Size; }

    // Added elements have no defined value until written. Growth here is to exactly count, without
    // doubling, so repeated calls with slowly rising counts may reallocate each time.
    void resize_uninitialized(size_t count)
    {
        if (count > capacity())
            reserve(count);
        m_Size = count;
    }
    void resize_initialized(size_t count, const T& value = T())
    {
        // Taken before the resize, so that only the added elements are filled; shrinking fills
        // none.
        const size_t oldSize = m_Size;
        resize_uninitialized(count);
        for (size_t i = oldSize; i < count; ++i)
            new (&m_Data[i]) T(value);
    }

    // Size becomes the range's length; the elements are copied bytewise.
    void assign(const T* first, const T* last)
    {
        // The range may lie inside this array: it is then no longer than the capacity, so no
        // reserve moves it away, and memmove copes with the overlap.
        const size_t count = static_cast<size_t>(last - first);
        if (count > capacity())
            reserve(count);
        if (count != 0)
            memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
    }

    // Uses outside storage without owning it.
    void assign_external(T* first, T* last)
    {
        // Must run before the members change, as it needs the old pointer and the old ownership
        // bit.
        release_owned();
        m_Data = first;
        m_Size = static_cast<size_t>(last - first);
        // The capacity equals the size, so the first added element already moves the array to
        // owned storage. Until then, writes go to the outside block.
        m_Capacity = m_Size | kNotOwnedBit;
    }

    // The range must not come from this array, since growing or shifting the tail would move its
    // elements before they are copied.
    iterator insert(iterator position, const T* first, const T* last)
    {
        // Kept as an index because reserve may move the storage and leave position dangling.
        const size_t index = static_cast<size_t>(position - m_Data);
        const size_t count = static_cast<size_t>(last - first);
        // Takes the larger of the need and twice the capacity: a full array of 4 goes to 8 for one
        // more element, but to 14 for ten more.
        if (m_Size + count > capacity())
            reserve(m_Size + count > capacity() * 2 ? m_Size + count : capacity() * 2);
        // An empty range on an empty array may have no storage: no copy then.
        if (count == 0)
            return m_Data + index;
        // Opens the gap before filling it. With 5 elements, index 2 and count 3, elements 2 to 4
        // move to 5 to 7; source and target can overlap, hence memmove.
        memmove(static_cast<void*>(m_Data + index + count), m_Data + index, (m_Size - index) * sizeof(T));
        memcpy(static_cast<void*>(m_Data + index), first, count * sizeof(T));
        m_Size += count;
        return m_Data + index;
    }
    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        // Erasing elements 1 and 2 of 5 moves the last two down to 1 and 2. The returned position
        // then holds the element that followed the erased ones, or is the new end.
        const size_t tail = static_cast<size_t>(end() - last);
        if (tail != 0)
            memmove(static_cast<void*>(first), last, tail * sizeof(T));
        m_Size -= static_cast<size_t>(last - first);
        return first;
    }

    // Keeps the storage.
    void clear() { m_Size = 0; }
    // Releases owned storage; data, size and capacity become 0.
    void free_and_clear()
    {
        // Zeroing the capacity afterwards also clears the ownership bit, so an array that used
        // outside storage counts as owning again.
        release_owned();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Label and ownership bit travel with the pointer, so a block is later freed under the label
    // it was allocated with, or not at all if it came from outside.
    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    void grow() { reserve(capacity() == 0 ? 1 : capacity() * 2); }
    // Leaves the members as they are, so a caller that goes on using the array must overwrite them
    // at once or the block would be freed twice.
    void release_owned()
    {
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    int m_Label = kMemDynamicArray;
    size_t m_Size = 0;
    // Element count in the lower bits, kNotOwnedBit on top; 0 means owning with no room yet.
    size_t m_Capacity = 0;
};
