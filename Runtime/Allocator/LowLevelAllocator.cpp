#include "Runtime/Allocator/LowLevelAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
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

// The heap backs the arrays a frame walks from end to end (a large scene's
// culling records, its visible nodes) and the objects it visits one by one.
// With small pages every few kilobytes of them cost a miss in the address
// translation as well; so the heap asks for large pages, as far as the
// system gives them on request. The one heap (see the settings below) grows
// at its break: each time the break has moved up, the new part is advised
// while most of it is still untouched.
#if defined(__GLIBC__)
// The break when the heap was last looked at; 0 until the heap settings are
// made.
std::atomic<uintptr_t> g_AdvisedHeapEnd{0};

void AdviseGrownHeap()
{
    uintptr_t advised = g_AdvisedHeapEnd.load(std::memory_order_relaxed);
    if (advised == 0)
        return;
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    // A heap given back in part grows again from its new end, unadvised.
    if (end == advised || !g_AdvisedHeapEnd.compare_exchange_strong(advised, end, std::memory_order_relaxed))
        return;
    if (end < advised)
        return;
    const uintptr_t start = advised & ~uintptr_t(4095);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#else
void AdviseGrownHeap() {}
#endif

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
        g_AdvisedHeapEnd.store(reinterpret_cast<uintptr_t>(sbrk(0)), std::memory_order_relaxed);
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
    void* block = malloc(size + kHeaderSize);
    AdviseGrownHeap();
    return Publish(block, size);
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
    AdviseGrownHeap();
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
    void* block = realloc(Header(p), size + kHeaderSize);
    AdviseGrownHeap();
    return Publish(block, size);
}

void LowLevelAllocator::Free(void* p)
{
    if (p != nullptr)
        free(Header(p));
}


