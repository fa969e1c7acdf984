// Vertex welding throughput (vertices/s) and voxel cache look-ups.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "Runtime/Geometry/CollisionVoxelCache.h"
#include "Runtime/Geometry/VertexWelding.h"

namespace
{
// A grid mesh split at every vertex once, as at normal or texture seams.
dynamic_array<Vector3f> SeamedGrid(size_t vertexCount)
{
    dynamic_array<Vector3f> positions;
    positions.reserve(vertexCount);
    size_t distinct = vertexCount / 2;
    for (size_t copy = 0; copy < 2; ++copy)
        for (size_t i = 0; i < distinct; ++i)
            positions.push_back(Vector3f(float(i % 256), float(i / 256), 0.25f));
    return positions;
}

void BM_WeldVertices(benchmark::State& state)
{
    size_t count = size_t(state.range(0));
    const dynamic_array<Vector3f> source = SeamedGrid(count);
    dynamic_array<uint16_t> sourceIndices;
    for (size_t i = 0; i < count; ++i)
        sourceIndices.push_back(uint16_t(i));
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices, remap;
    for (auto _ : state)
    {
        state.PauseTiming();
        positions = source;
        indices = sourceIndices;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertices(positions, indices, remap));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}
BENCHMARK(BM_WeldVertices)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 16);

void BM_CollisionVoxelCacheFind(benchmark::State& state)
{
    CollisionVoxelCache cache;
    CollisionVoxelRecord record = {};
    for (int i = 0; i < 4096; ++i)
        cache.Insert(Vector3f(float(i % 64) + 0.5f, 0.5f, float(i / 64) + 0.5f), Vector3f(0, -1, 0), record, 1.0f);
    int i = 0;
    for (auto _ : state)
    {
        Vector3f p(float(i % 64) + 0.5f, 0.5f, float((i / 64) % 64) + 0.5f);
        benchmark::DoNotOptimize(cache.Find(p, Vector3f(0, -1, 0), record, 1.0f));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollisionVoxelCacheFind);
} // namespace
