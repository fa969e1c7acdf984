#include "Runtime/Allocator/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// The size word is widened to size_t; it still sits at the start of the 16 bytes.
char* Header(void* p) { return static_cast<char*>(p) - LowLevelAllocator::kHeaderSize; }

void* Publish(void* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    memcpy(block, &size, sizeof(size));
    return static_cast<char*>(block) + LowLevelAllocator::kHeaderSize;
}

bool Overflows(size_t size) { return size > SIZE_MAX - LowLevelAllocator::kHeaderSize; }
} // namespace

void* LowLevelAllocator::Malloc(size_t size)
{
    if (Overflows(size))
        return nullptr;
    return Publish(malloc(size + kHeaderSize), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > (SIZE_MAX - kHeaderSize) / size)
        return nullptr;
    const size_t total = count * size;
    void* block = calloc(1, total + kHeaderSize);
    return Publish(block, total);
}

void* LowLevelAllocator::Realloc(void* p, size_t size)
{
    if (p == nullptr)
        return Malloc(size);
    if (Overflows(size))
        return nullptr;
    return Publish(realloc(Header(p), size + kHeaderSize), size);
}

void LowLevelAllocator::Free(void* p)
{
    if (p != nullptr)
        free(Header(p));
}

size_t LowLevelAllocator::GetSize(const void* p)
{
    size_t size;
    memcpy(&size, static_cast<const char*>(p) - kHeaderSize, sizeof(size));
    return size;
}
