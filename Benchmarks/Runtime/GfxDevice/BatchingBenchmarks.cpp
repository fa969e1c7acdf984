// Device batching on a chunk in plain memory: dynamic batching's vertices
// per second (world-space transform and index rebasing) against a memcpy of
// the same bytes in the same run ("batchOverMemcpy", target within 2), and
// static batching's merged indices per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// Runs the batching calls with no graphics API behind them: the chunk hands out two plain vectors
// to write into, and drawing it does nothing. The dynamic benchmark goes begin, one call per mesh,
// end on a ChunkDevice, then copies the same source arrays as its yardstick. The static one goes
// through the same three steps on a NullGfxDevice and passes indices with vertex ranges, but no
// vertex data. Both feed one synthetic Mesh repeatedly, so the batch size is the number of calls,
// not of distinct meshes.
class PlainChunk : public DynamicVBO
{
public:
    bool GetChunk(std::uint32_t mask, unsigned maxVertices, unsigned maxIndices, RenderMode mode, void** outVertices,
                  void** outIndices) override
    {
        BeginChunk(mask, mode);
        // BeginChunk comes first because the stride read here belongs to the chunk it opens.
        // Asking again for the same size leaves the vectors alone, so only the first batch pays
        // for allocation.
        vertices.resize(size_t(maxVertices) * size_t(m_LastChunkStride));
        indices.resize(maxIndices);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(unsigned vertexCount, unsigned indexCount) override
    {
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(vertexCount, indexCount, offsets);
    }
    void DrawChunk(const ChannelAssigns&) override {}
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint16_t> indices;
};

class ChunkDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunk; }
    PlainChunk chunk;
};

const int kMeshVertices = 300;
const int kMeshIndices = 900;
// Must name the same channels as Mesh lays out: 12 + 12 + 8 bytes make the stride of 32.
const std::uint32_t kMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);

// Position, normal, uv in one stream (stride 32), the chunk's own layout.
struct Mesh
{
    Mesh() : bytes(size_t(kMeshVertices) * 32), indices(kMeshIndices)
    {
        for (size_t i = 0; i < bytes.size() / 4; ++i)
        {
            const float value = float(i % 97) * 0.01f;
            std::memcpy(&bytes[i * 4], &value, 4);
        }
        // 7 and 300 share no factor, so the 900 indices use each vertex exactly three times, in a
        // scattered order: index 43 is 301 % 300 = 1.
        for (int i = 0; i < kMeshIndices; ++i)
            indices[size_t(i)] = std::uint16_t((i * 7) % kMeshVertices);
        // Clears the channels and streams that are not filled in below, so it has to run before
        // the assignments.
        std::memset(&data, 0, sizeof(data));
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelTexCoord0] = {0, 24, kChannelFormatFloat, 2};
        data.streams[0].channelMask = kMask;
        data.streams[0].stride = 32;
        // Points into this object's own vector, so bytes must not be resized and the Mesh not
        // copied while data is in use.
        data.buffer = bytes.data();
        data.bufferSize = int(bytes.size());
        data.vertexCount = kMeshVertices;
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> indices;
    VertexBufferData data;
};

// Argument: meshes per batch (10: a chunk within the second-level cache; 100: about 1 MB).
void BM_DynamicBatchingAgainstMemcpy(benchmark::State& state)
{
    // With 100 meshes a batch has 30000 vertices, still within reach of 16-bit indices.
    const int kMeshes = int(state.range(0));
    ChunkDevice device;
    Mesh mesh;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    // Allocated before the loop, so the timed copy measures only the copying.
    std::vector<std::uint8_t> copyVertices(size_t(kMeshes) * mesh.bytes.size());
    std::vector<std::uint16_t> copyIndices(size_t(kMeshes) * kMeshIndices);
    double batchSeconds = 0.0, copySeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        device.BeginDynamicBatching(channels, kMask, kMeshes * kMeshVertices, kMeshes * kMeshIndices, kPrimitiveTriangles);
        for (int i = 0; i < kMeshes; ++i)
            device.DynamicBatchMesh(matrix, mesh.data, 0, kMeshVertices, mesh.indices.data(), 0, kMeshIndices);
        device.EndDynamicBatching(0);
        const auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeshes; ++i)
        {
            std::memcpy(&copyVertices[size_t(i) * mesh.bytes.size()], mesh.bytes.data(), mesh.bytes.size());
            std::memcpy(&copyIndices[size_t(i) * kMeshIndices], mesh.indices.data(), kMeshIndices * 2);
        }
        // Nothing reads the copies, so without these barriers the compiler could drop the memcpy
        // calls.
        benchmark::DoNotOptimize(copyVertices.data());
        benchmark::DoNotOptimize(copyIndices.data());
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        batchSeconds += std::chrono::duration<double>(middle - start).count();
        copySeconds += std::chrono::duration<double>(end - middle).count();
    }
    // The items rate uses the benchmark's own time, which includes the memcpy half;
    // verticesPerSecond divides by the batching time alone.
    state.SetItemsProcessed(state.iterations() * kMeshes * kMeshVertices);
    state.counters["verticesPerSecond"] = double(state.iterations()) * kMeshes * kMeshVertices / batchSeconds;
    state.counters["batchOverMemcpy"] = copySeconds > 0.0 ? batchSeconds / copySeconds : 0.0;
}
BENCHMARK(BM_DynamicBatchingAgainstMemcpy)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_StaticBatchingIndices(benchmark::State& state)
{
    NullGfxDevice device;
    EmptyVBO vbo;
    Mesh mesh;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // Rounds down to 54 whole meshes, which is 48600 indices and 16200 vertices.
    const int meshes = 49152 / kMeshIndices;
    for (auto _ : state)
    {
        device.BeginStaticBatching(channels, kPrimitiveTriangles);
        // Each mesh gets its own vertex range after the previous one: mesh 1 starts at 300, and
        // the last covers 15900 to 16199.
        for (int i = 0; i < meshes; ++i)
            device.StaticBatchMesh(unsigned(i * kMeshVertices), kMeshVertices, mesh.indices.data(), 0, kMeshIndices);
        device.EndStaticBatching(vbo, Matrix4x4f(), 0);
    }
    state.SetItemsProcessed(state.iterations() * meshes * kMeshIndices);
}
BENCHMARK(BM_StaticBatchingIndices)->Unit(benchmark::kMicrosecond);
} // namespace
