// Allocation costs against the platform heap. Each benchmark also times the
// platform-heap equivalent in the same run and reports "ratio" = ours /
// platform heap (Benchmarks/Support/ReferenceComparison.h).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/LiveBlockBitmap.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"

namespace
{
void MallocFreePair(size_t size)
{
    void* p = malloc(size);
    benchmark::DoNotOptimize(p);
    free(p);
}

void StackAllocatorPair(benchmark::State& state)
{
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    const size_t size = static_cast<size_t>(state.range(0));
    benchmark_support::CompareWithReference(
        state,
        [size] {
            void* p = MallocWithLabel(size, 16, kMemDefaultTemp, 0, "bench", 1);
            benchmark::DoNotOptimize(p);
            FreeWithLabel(p, kMemDefaultTemp);
        },
        [size] { MallocFreePair(size); });
}
BENCHMARK(StackAllocatorPair)->Arg(16)->Arg(256)->Arg(4096);

// A batch of live blocks of mixed sizes, released in allocation order.
void DefaultAllocatorBatch(benchmark::State& state)
{
    constexpr int kBatch = 32;
    void* blocks[kBatch];
    benchmark_support::CompareWithReference(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i)
                blocks[i] = MallocWithLabel(static_cast<size_t>(16 + i * 24), 16, kMemDefault, 0, "bench", 1);
            benchmark::DoNotOptimize(blocks);
            for (int i = 0; i < kBatch; ++i)
                FreeWithLabel(blocks[i], kMemDefault);
        },
        [&] {
            for (int i = 0; i < kBatch; ++i)
                blocks[i] = malloc(static_cast<size_t>(16 + i * 24));
            benchmark::DoNotOptimize(blocks);
            for (int i = 0; i < kBatch; ++i)
                free(blocks[i]);
        });
}
BENCHMARK(DefaultAllocatorBatch);

// The live-block bitmap's leaves span 1024 granules of 16 bytes.
constexpr int kLeafAddressShift = 4 + LiveBlockBitmap::kBitsPerLevel;

// One pair while another block keeps the bitmap's nodes alive: the keeper
// shares a leaf with the block the pair gets back each time (the one a pair
// takes now, which its release puts back first in line). A keeper made first
// lands wherever the heap has room, which after other benchmarks is often
// another leaf, and then the pair's own leaf is made and freed every time.
void DefaultAllocatorPair(benchmark::State& state)
{
    void* paired = MallocWithLabel(64, 16, kMemDefault, 0, "bench", 1);
    const uintptr_t pairedLeaf = reinterpret_cast<uintptr_t>(paired) >> kLeafAddressShift;
    std::vector<void*> others;
    void* keeper = nullptr;
    for (int tries = 0; tries < 4096 && keeper == nullptr; ++tries)
    {
        void* candidate = MallocWithLabel(64, 16, kMemDefault, 0, "bench", 1);
        if ((reinterpret_cast<uintptr_t>(candidate) >> kLeafAddressShift) == pairedLeaf)
            keeper = candidate;
        else
            others.push_back(candidate);
    }
    FreeWithLabel(paired, kMemDefault);
    benchmark_support::CompareWithReference(
        state,
        [] {
            void* p = MallocWithLabel(64, 16, kMemDefault, 0, "bench", 1);
            benchmark::DoNotOptimize(p);
            FreeWithLabel(p, kMemDefault);
        },
        [] { MallocFreePair(64); });
    FreeWithLabel(keeper, kMemDefault);
    for (void* other : others)
        FreeWithLabel(other, kMemDefault);
}
BENCHMARK(DefaultAllocatorPair);

// One pair among live neighbours, so the pair's block shares a bitmap leaf
// with blocks that stay: the steady state of a busy heap, where no bitmap node
// is made or freed.
void DefaultAllocatorPairAmongLiveBlocks(benchmark::State& state)
{
    constexpr int kNeighbours = 64;
    void* neighbours[kNeighbours];
    for (void*& neighbour : neighbours)
        neighbour = MallocWithLabel(64, 16, kMemDefault, 0, "bench", 1);
    // Every other one goes, so the pair below reuses a gap between live blocks.
    for (int i = 0; i < kNeighbours; i += 2)
        FreeWithLabel(neighbours[i], kMemDefault);
    benchmark_support::CompareWithReference(
        state,
        [] {
            void* p = MallocWithLabel(64, 16, kMemDefault, 0, "bench", 1);
            benchmark::DoNotOptimize(p);
            FreeWithLabel(p, kMemDefault);
        },
        [] { MallocFreePair(64); });
    for (int i = 1; i < kNeighbours; i += 2)
        FreeWithLabel(neighbours[i], kMemDefault);
}
BENCHMARK(DefaultAllocatorPairAmongLiveBlocks);

void PoolPair(benchmark::State& state)
{
    MemoryPool pool(false, "bench", 12, 4096);
    benchmark_support::CompareWithReference(
        state,
        [&pool] {
            void* p = pool.Allocate();
            benchmark::DoNotOptimize(p);
            pool.Deallocate(p);
        },
        [] { MallocFreePair(12); });
}
BENCHMARK(PoolPair);

// The global operators' path through the manager ("IOS new_delete").
void GlobalNewDeletePair(benchmark::State& state)
{
    benchmark_support::CompareWithReference(
        state,
        [] {
            void* p = ::operator new(48);
            benchmark::DoNotOptimize(p);
            ::operator delete(p);
        },
        [] { MallocFreePair(48); });
}
BENCHMARK(GlobalNewDeletePair);
} // namespace
