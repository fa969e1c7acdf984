// Plain-heap stand-in for the memory manager, so areas can allocate with labels
// before the real manager lands. Replaced by MemoryManager.cpp.
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

void* MallocWithLabel(size_t size, int alignment, int, int, const char*, int)
{
    if (size == 0)
        return nullptr;
    size_t align = static_cast<size_t>(((alignment - 1) | 15) + 1);
    return aligned_alloc(align, (size + align - 1) / align * align);
}

void* ReallocWithLabel(void* ptr, size_t size, int, int, int, const char*, int) { return realloc(ptr, size); }
void FreeWithLabel(void* ptr, int) { free(ptr); }
void* NewWithLabel(size_t size, int label, const char* file, int line) { return MallocWithLabel(size, 16, label, 0, file, line); }
