// Decompressing a 65000-vertex level-1 mesh against a memcpy of the bytes it
// decodes to, and combining 100 cubes against a memcpy of their vertex bytes
// (the "ratio" counter).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Runtime/Filters/MeshBenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"

namespace
{
// Times two mesh operations, decompression and combining, each against a memcpy of as many bytes
// as the operation leaves in its output mesh. Both benchmarks build their input through NewMesh,
// run the operation once untimed, and measure the output's vertex and index bytes to size the
// memcpy buffers. The timed calls then write into that same output mesh again. The memcpy buffers
// hold no mesh data, since only their size matters. Meshes are destroyed by hand at the end, after
// the last timed call that uses them.
void BM_DecompressAgainstMemcpy(benchmark::State& state)
{
    const std::uint32_t count = 65000;
    const std::uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                               (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelColor);
    Mesh& source = NewMesh();
    source.ResizeVertices(count, mask);
    VertexData& data = source.GetVertexData();
    auto positions = MakeStrideIterator<Vector3f>(data, kShaderChannelVertex);
    auto normals = MakeStrideIterator<Vector3f>(data, kShaderChannelNormal);
    auto uv = MakeStrideIterator<Vector2f>(data, kShaderChannelTexCoord0);
    auto colors = MakeStrideIterator<ColorRGBA8>(data, kShaderChannelColor);
    for (std::uint32_t v = 0; v < count; ++v)
    {
        positions[v] = Vector3f(float(v % 250), float(v / 250), float((v * 7) % 13));
        // Both variants have unit length (0.36 + 0.64 = 1) and differ only in the sign of z, so
        // neighbouring vertices alternate between two directions.
        normals[v] = Vector3f(0.6f, 0.0f, v % 2 ? 0.8f : -0.8f);
        // 65000 vertices make 250 columns and 260 rows, so both coordinates stay in 0 to below 1:
        // the last vertex gets 249/250 and 259/260.
        uv[v] = Vector2f(float(v % 250) / 250.0f, float(v / 250) / 260.0f);
        colors[v] = ColorRGBA8(std::uint8_t(v), 1, 2, 3);
    }
    std::vector<std::uint16_t> indices((count - 2) * 3);
    // Triangle t uses vertices t, t + 1 and t + 2. The last triangle is 64997, so the largest
    // index is 64999, which still fits 16 bits.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = std::uint16_t(i / 3 + i % 3);
    source.GetIndexBuffer().resize(indices.size() * 2);
    std::memcpy(source.GetIndexBuffer().data(), indices.data(), indices.size() * 2);
    CompressedMesh compressed;
    compressed.Compress(source, 1);
    Mesh& read = NewMesh();
    // This untimed call has to come before the size is read below, because the new mesh gets its
    // vertices and indices from it.
    compressed.Decompress(read);
    const std::size_t decodedBytes = read.GetVertexData().GetDataSize() + read.GetIndexBuffer().size();
    std::vector<std::uint8_t> from(decodedBytes), to(decodedBytes);
    benchmark_support::CompareWithReference(
        state, [&] { compressed.Decompress(read); },
        [&] {
            std::memcpy(to.data(), from.data(), to.size());
            // Makes the compiler assume the copied bytes are read, so it can't drop the memcpy as
            // a dead store.
            benchmark::ClobberMemory();
        },
        double(count));
    DestroyEngineObject(&read);
    DestroyEngineObject(&source);
}
BENCHMARK(BM_DecompressAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_CombineHundredCubesAgainstMemcpy(benchmark::State& state)
{
    Mesh& cube = NewMesh();
    std::vector<Vector3f> positions(24), normals(24, Vector3f(0, 1, 0));
    // The low three bits of v select a corner, so the 24 vertices run through the eight corners
    // three times: v = 13 (binary 1101) gives (1, 0, 1).
    for (int v = 0; v < 24; ++v)
        positions[v] = Vector3f(float(v & 1), float((v >> 1) & 1), float((v >> 2) & 1));
    cube.SetVertices(positions.data(), positions.size());
    cube.SetNormals(normals.data(), normals.size());
    std::vector<std::uint16_t> indices;
    for (std::uint16_t f = 0; f < 6; ++f)
    {
        const std::uint16_t b = std::uint16_t(f * 4);
        // Two triangles share the diagonal from b to b + 3 and wind the same way; f = 1 gives 4,
        // 5, 7 and 4, 7, 6. Six passes make 36 indices.
        indices.insert(indices.end(), {b, std::uint16_t(b + 1), std::uint16_t(b + 3), b, std::uint16_t(b + 3),
                                       std::uint16_t(b + 2)});
    }
    cube.SetIndices(indices.data(), std::uint32_t(indices.size()), 0, kMeshTriangles);
    std::vector<CombineInstance> instances(100);
    for (int i = 0; i < 100; ++i)
    {
        // All instances refer to the one cube, so it has to outlive every CombineMeshes call.
        instances[i].mesh = &cube;
        instances[i].transform.m_Data[12] = float(i);
        // Element 5 lies on the matrix diagonal and cycles through 1, 2 and 3 (instance 4 gets 2),
        // so the instances differ in more than element 12.
        instances[i].transform.m_Data[5] = 1.0f + float(i % 3);
    }
    Mesh& combined = NewMesh();
    CombineMeshes(instances.data(), instances.size(), combined, true, true);
    const std::size_t bytes = combined.GetVertexData().GetDataSize() + combined.GetIndexBuffer().size();
    std::vector<std::uint8_t> from(bytes), to(bytes);
    benchmark_support::CompareWithReference(
        state, [&] { CombineMeshes(instances.data(), instances.size(), combined, true, true); },
        [&] {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::ClobberMemory();
        },
        100.0);
    DestroyEngineObject(&combined);
    DestroyEngineObject(&cube);
}
BENCHMARK(BM_CombineHundredCubesAgainstMemcpy)->Unit(benchmark::kMicrosecond);
} // namespace
