#pragma once
// Standard-container allocator that puts a container's memory on a label.

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"

template <class T, int DefaultLabel = kMemSTL>
class STLAllocator
{
public:
    using value_type = T;

    template <class U>
    struct rebind
    {
        using other = STLAllocator<U, DefaultLabel>;
    };

    STLAllocator() noexcept : m_Label(DefaultLabel) {}
    explicit STLAllocator(int label) noexcept : m_Label(label) {}
    template <class U>
    STLAllocator(const STLAllocator<U, DefaultLabel>& other) noexcept : m_Label(other.GetLabel())
    {
    }

    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), 16, m_Label, 0, "Runtime/Allocator/STLAllocator", 55));
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, m_Label); }

    int GetLabel() const noexcept { return m_Label; }

    // A release finds the owning allocator whatever its label, so any two can
    // free each other's memory.
    template <class U>
    bool operator==(const STLAllocator<U, DefaultLabel>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const STLAllocator<U, DefaultLabel>&) const noexcept { return false; }

private:
    int m_Label;
};
