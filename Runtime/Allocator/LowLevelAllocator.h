#pragma once
// The platform heap with a size word in front of every block: the caller's
// address is 16 bytes past the platform block, so it keeps the heap's alignment.

#include <cstddef>
#include <cstring>

struct LowLevelAllocator
{
    static constexpr size_t kHeaderSize = 16;

    static void* Malloc(size_t size);
    // count * size bytes, all zero.
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t size);
    static void Free(void* p);
    static size_t GetSize(const void* p)
    {
        size_t size;
        memcpy(&size, static_cast<const char*>(p) - kHeaderSize, sizeof(size));
        return size;
    }
    // For a block handed out again for a new request that fits its room.
    static void SetSize(void* p, size_t size) { memcpy(static_cast<char*>(p) - kHeaderSize, &size, sizeof(size)); }

    // Makes the next `count` zeroed allocations fail, so tests can reach the
    // paths taken when a bookkeeping node cannot be made; 0 disarms it.
    static void FailNextCallocsForTesting(int count);
    // Takes one armed failure; for callers that hand out zeroed blocks of
    // their own in place of a Calloc.
    static bool TakeInjectedCallocFailure();
};
