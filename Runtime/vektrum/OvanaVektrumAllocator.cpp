#include "Runtime/vektrum/OvanaVektrumAllocator.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

// The raw address is kept in a whole pointer before the block: four bytes
// cannot hold an address of a 64-bit process.
void* OvanaVektrumAllocator::Allocate(std::size_t size, std::size_t align)
{
    if (align < alignof(void*))
        align = alignof(void*);
    void* raw = MallocWithLabel(size + align + sizeof(void*) - 1, static_cast<int>(align), m_Label, 0, nullptr, 0);
    if (raw == nullptr)
        return nullptr;
    char* block = static_cast<char*>(AlignAddress(static_cast<char*>(raw) + sizeof(void*), align));
    std::memcpy(block - sizeof(void*), &raw, sizeof(void*));
    return block;
}

void OvanaVektrumAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<char*>(ptr) - sizeof(void*), sizeof(void*));
    FreeWithLabel(raw, m_Label);
}
