/*
 * The allocating macros stamp the call site's file and line onto a request and pass it to the
 * label functions, which forward to the MemoryManager. The object templates pair labelled memory
 * with placement new and an explicit destructor call, so an object from OVANA_NEW goes back
 * through OVANA_DELETE, not plain delete.
 */
#pragma once
// Allocation entry points used by all engine code. Every allocation carries a
// memory label that picks the allocator serving it.

#include <cstddef>
#include <new>
#include <utility>

#include "Runtime/Allocator/MemoryLabels.h"

enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // Without this bit a failed request is also reported as out of memory; null is returned either
    // way.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

void* MallocWithLabel(size_t size, int alignment, int label, int options, const char* file, int line);
void* ReallocWithLabel(void* ptr, size_t size, int alignment, int label, int options, const char* file, int line);
void FreeWithLabel(void* ptr, int label);
void* NewWithLabel(size_t size, int label, const char* file, int line);

#define OVANA_MALLOC(label, size) MallocWithLabel((size), 16, (label), 0, OVANA_SOURCE_FILE, __LINE__)
#define OVANA_MALLOC_ALIGNED(label, size, align) MallocWithLabel((size), (align), (label), 0, OVANA_SOURCE_FILE, __LINE__)
#define OVANA_REALLOC(label, ptr, size) ReallocWithLabel((ptr), (size), 16, (label), 0, OVANA_SOURCE_FILE, __LINE__)
#define OVANA_FREE(label, ptr) FreeWithLabel((ptr), (label))

// Construct / destroy an object on a label.
template <class T, class... Args>
T* NewObjectWithLabel(int label, const char* file, int line, Args&&... args)
{
    void* memory = NewWithLabel(sizeof(T), label, file, line);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

// The address passed in is the one freed, so deleting through a base pointer needs a virtual
// destructor and a base that sits at the object's start.
template <class T>
void DeleteObjectWithLabel(T* object, int label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, label);
}

#include "Runtime/Utilities/SourceFile.h"
#define OVANA_NEW(T, label, ...) NewObjectWithLabel<T>((label), OVANA_SOURCE_FILE, __LINE__, ##__VA_ARGS__)
#define OVANA_DELETE(ptr, label) DeleteObjectWithLabel((ptr), (label))
