// Vertex welding throughput (vertices/s) and voxel cache look-ups; against
// their floors in one run (the "ratio" counter): Stripify per triangle at
// 10^5 triangles against 10^4 (linear growth keeps the ratio near 1), and a
// box-frustum test against one 4x4 matrix multiply.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Geometry/CollisionVoxelCache.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Stripify.h"
#include "Runtime/Geometry/VertexWelding.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// A grid mesh split at every vertex once, as at normal or texture seams.
dynamic_array<Vector3f> SeamedGrid(size_t vertexCount)
{
    dynamic_array<Vector3f> positions;
    positions.reserve(vertexCount);
    // Vertex i and vertex i + distinct share a position: 1024 vertices give 512 distinct ones in
    // two rows of 256. An odd count is rounded down to an even one.
    size_t distinct = vertexCount / 2;
    for (size_t copy = 0; copy < 2; ++copy)
        for (size_t i = 0; i < distinct; ++i)
            positions.push_back(Vector3f(float(i % 256), float(i / 256), 0.25f));
    return positions;
}

// Welds a fresh copy of the seamed grid in each iteration, at three sizes, and reports vertices
// per second.
void BM_WeldVertices(benchmark::State& state)
{
    size_t count = size_t(state.range(0));
    const dynamic_array<Vector3f> source = SeamedGrid(count);
    dynamic_array<uint16_t> sourceIndices;
    // 16-bit indices set the upper limit for the arguments: 1 << 16 vertices use indices up to
    // 65535, and a larger count would wrap.
    for (size_t i = 0; i < count; ++i)
        sourceIndices.push_back(uint16_t(i));
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices, remap;
    for (auto _ : state)
    {
        // Welding works on the arrays in place, so they are restored each time; without that,
        // later iterations would weld an already reduced mesh. The copying is kept out of the
        // measured time.
        state.PauseTiming();
        positions = source;
        indices = sourceIndices;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertices(positions, indices, remap));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}
BENCHMARK(BM_WeldVertices)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 16);

// Fills the cache with 64 x 64 records on a flat grid, then looks them up in turn, one per
// iteration.
void BM_CollisionVoxelCacheFind(benchmark::State& state)
{
    CollisionVoxelCache cache;
    CollisionVoxelRecord record = {};
    // Points sit at half-integer positions, away from whole-number boundaries: i = 130 gives x =
    // 2.5 and z = 2.5.
    for (int i = 0; i < 4096; ++i)
        cache.Insert(Vector3f(float(i % 64) + 0.5f, 0.5f, float(i / 64) + 0.5f), Vector3f(0, -1, 0), record, 1.0f);
    int i = 0;
    for (auto _ : state)
    {
        // Must produce the same positions as the insertion loop. The second modulo wraps z, so i =
        // 4096 starts over at the first point and every look-up asks for an inserted position and
        // direction.
        Vector3f p(float(i % 64) + 0.5f, 0.5f, float((i / 64) % 64) + 0.5f);
        benchmark::DoNotOptimize(cache.Find(p, Vector3f(0, -1, 0), record, 1.0f));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollisionVoxelCacheFind);

// A grid of quads, two triangles each, with about `triangles` triangles.
dynamic_array<std::uint32_t> GridTriangles(std::uint32_t triangles)
{
    const std::uint32_t width = 100;
    // Each row holds 200 triangles, so 100000 gives 500 rows and 10000 gives 50. The division
    // rounds down, and fewer than 200 triangles give an empty list.
    const std::uint32_t rows = triangles / (2 * width);
    dynamic_array<std::uint32_t> list;
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // A row of 100 quads has 101 vertices, hence width + 1. For y = 1, x = 2 the corners
            // are 103, 104, 204 and 205, giving triangles 103, 104, 204 and 204, 104, 205.
            const std::uint32_t a = y * (width + 1) + x, b = a + 1, c = a + width + 1, d = c + 1;
            for (std::uint32_t index : {a, b, c, c, b, d})
                list.push_back(index);
        }
    return list;
}

// Shows how Stripify scales: with equal triangle totals on both sides, linear cost gives a ratio
// near 1, while quadratic cost would give about 10 (100 units against ten times 1).
void BM_StripifyLargeAgainstTenSmall(benchmark::State& state)
{
    const dynamic_array<std::uint32_t> large = GridTriangles(100000);
    const dynamic_array<std::uint32_t> small = GridTriangles(10000);
    dynamic_array<std::uint32_t> strip;
    // Ten lists of 10^4 triangles: the same number of triangles as the large one.
    benchmark_support::CompareWithReference(
        state, [&] { benchmark::DoNotOptimize(Stripify(large.data(), large.size(), strip)); },
        [&] {
            for (int i = 0; i < 10; ++i)
                benchmark::DoNotOptimize(Stripify(small.data(), small.size(), strip));
        },
        100000.0, 7);
}
BENCHMARK(BM_StripifyLargeAgainstTenSmall)->Unit(benchmark::kMillisecond);

void BM_IntersectAABBFrustumAgainstMatrixMultiply(benchmark::State& state)
{
    // The planes face inwards and enclose a cube from -10 to 10. The small box lies inside all of
    // them, so no single plane can reject it and the test can't stop early.
    Plane planes[6] = {Plane(1, 0, 0, 10), Plane(-1, 0, 0, 10), Plane(0, 1, 0, 10),
                       Plane(0, -1, 0, 10), Plane(0, 0, 1, 10), Plane(0, 0, -1, 10)};
    AABB box(Vector3f(1, 2, 3), Vector3f(0.5f, 0.5f, 0.5f));
    Matrix4x4f a, b, product;
    a.SetTranslate(Vector3f(1, 2, 3));
    b.SetScale(Vector3f(2, 3, 4));
    benchmark_support::CompareWithReference(
        state,
        [&] {
            // Lets the box's address escape, so the compiler must read the box again on each call
            // and can't work out the answer once for all of them.
            benchmark::DoNotOptimize(&box);
            benchmark::DoNotOptimize(IntersectAABBFrustum(box, planes));
        },
        [&] {
            // Does the same for the multiply's input, so both sides are measured under equal
            // terms.
            benchmark::DoNotOptimize(&a);
            MultiplyMatrices4x4(&a, &b, &product);
            benchmark::DoNotOptimize(&product);
        });
}
BENCHMARK(BM_IntersectAABBFrustumAgainstMatrixMultiply);
} // namespace
