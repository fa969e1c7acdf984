#include "Runtime/Allocator/LowLevelAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// How the platform heap treats what the engine gives back. A level load
// makes its objects on the loading thread and the main thread frees them:
// one heap serves both, so a load does not grow a second heap page by page
// (each page a system call and a fault); and memory freed by one load stays
// for the next up to 64 MiB, with blocks up to 32 MiB (tables, arrays sized
// for a whole file) from the heap rather than mapped and unmapped each time.
struct PlatformHeapSettings
{
    PlatformHeapSettings()
    {
#if defined(__GLIBC__)
        mallopt(M_ARENA_MAX, 1);
        mallopt(M_TOP_PAD, 16 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    }
};
const PlatformHeapSettings g_PlatformHeapSettings;

bool Overflows(size_t size) { return size > SIZE_MAX - LowLevelAllocator::kHeaderSize; }

std::atomic<int> g_CallocFailuresLeft{0};

bool TakeInjectedFailure()
{
    int left = g_CallocFailuresLeft.load(std::memory_order_relaxed);
    while (left > 0)
    {
        if (g_CallocFailuresLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}
} // namespace

void* LowLevelAllocator::Malloc(size_t size)
{
    if (Overflows(size))
        return nullptr;
    return Publish(malloc(size + kHeaderSize), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    size_t total;
    if (__builtin_mul_overflow(count, size, &total) || Overflows(total) || TakeInjectedFailure())
        return nullptr;
    // The platform calloc passes by the heap's per-thread cache, and the
    // bitmap's leaves are made and freed as often as the blocks they cover.
    // Zeroing from past the size word (which Publish writes) also keeps the
    // compiler from folding the pair back into calloc.
    char* block = static_cast<char*>(malloc(total + kHeaderSize));
    if (block != nullptr)
        memset(block + sizeof(size_t), 0, total + kHeaderSize - sizeof(size_t));
    return Publish(block, total);
}

bool LowLevelAllocator::TakeInjectedCallocFailure()
{
    return TakeInjectedFailure();
}

void LowLevelAllocator::FailNextCallocsForTesting(int count)
{
    g_CallocFailuresLeft.store(count < 0 ? 0 : count, std::memory_order_relaxed);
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


