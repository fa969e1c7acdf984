// The mesh's costs against their floors in one run (the "ratio" counter):
// a first device-buffer upload against bare glBufferData calls of the same
// bytes on llvmpipe, the clean request (its heap allocations per call),
// widening half channels to floats and reading a stored mesh, both against
// a memcpy of the bytes they produce, and recalculating the normals of 65000
// vertices against a memcpy of their positions and normals.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Benchmarks/Runtime/Filters/MeshBenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
const std::uint32_t kVertexCount = 20000;

// All six channels in floats (60 bytes a vertex) and a triangle list over them.
void Fill(Mesh& mesh)
{
    mesh.ResizeVertices(kVertexCount, kShaderChannelsAll);
    VertexData& data = mesh.GetVertexData();
    for (std::uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = std::uint8_t(i * 7);
    const std::uint32_t indexCount = (kVertexCount - 2) * 3;
    mesh.GetIndexBuffer().resize(indexCount * 2);
    std::uint16_t* indices = reinterpret_cast<std::uint16_t*>(mesh.GetIndexBuffer().data());
    for (std::uint32_t i = 0; i < indexCount; ++i)
        indices[i] = std::uint16_t(i / 3 + i % 3);
    mesh.GetSubMeshes()[0].indexCount = indexCount;
}

void BM_FirstSharedVBOUploadAgainstBufferData(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 16, 16))
        return;
    Mesh& mesh = NewMesh();
    Fill(mesh);
    const Mesh::IndexBuffer indices = mesh.GetIndexBuffer();
    Mesh::IndexBuffer emptied;
    const VertexData& data = mesh.GetVertexData();
    const auto firstUpload = [&] {
        // Emptied indices drop the buffer, so the next request makes a new
        // one and uploads the vertices and the indices into it.
        mesh.GetIndexBuffer().swap(emptied);
        mesh.SetChannelsDirty(0, true);
        mesh.GetSharedVBO(kShaderChannelsAll);
        mesh.GetIndexBuffer().swap(emptied);
        mesh.SetChannelsDirty(0, true);
        benchmark::DoNotOptimize(mesh.GetSharedVBO(kShaderChannelsAll));
    };
    benchmark_support::CompareWithReference(state, firstUpload, [&] {
        GLuint buffers[2];
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.GetDataSize()), data.GetDataPtr(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDeleteBuffers(2, buffers);
    });
    // Proof that a timed request uploads the whole vertex data and the indices.
    GfxDeviceStats::Counters& counters = headless.device->GetStats().counters;
    counters.vboUploadBytes = counters.ibUploadBytes = 0;
    firstUpload();
    state.counters["vertex_bytes"] = double(counters.vboUploadBytes);
    state.counters["index_bytes"] = double(counters.ibUploadBytes);
    DestroyEngineObject(&mesh);
}
BENCHMARK(BM_FirstSharedVBOUploadAgainstBufferData)->Unit(benchmark::kMicrosecond);

void BM_CleanSharedVBORequest(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 16, 16))
        return;
    Mesh& mesh = NewMesh();
    Fill(mesh);
    mesh.GetSharedVBO(kShaderChannelsAll);
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.GetSharedVBO(0x0B));
    state.counters["allocations_per_call"] =
        double(GetMemoryManager().GetHeapAllocationCallCount() - before) / double(state.iterations());
    DestroyEngineObject(&mesh);
}
BENCHMARK(BM_CleanSharedVBORequest);

void BM_CopyChannelsHalfToFloatAgainstMemcpy(benchmark::State& state)
{
    VertexData halves;
    halves.Resize(kVertexCount, kShaderChannelsAll, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutHalf));
    for (std::uint32_t i = 0; i < halves.GetDataSize(); ++i)
        halves.GetDataPtr()[i] = std::uint8_t(i * 11);
    VertexData floats;
    floats.Resize(kVertexCount, kShaderChannelsAll, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    std::vector<std::uint8_t> copy(floats.GetDataSize());
    benchmark_support::CompareWithReference(
        state, [&] { CopyChannels(kVertexCount, kShaderChannelsAll, halves, floats); },
        [&] {
            std::memcpy(copy.data(), floats.GetDataPtr(), copy.size());
            benchmark::ClobberMemory();
        },
        double(kVertexCount));
}
BENCHMARK(BM_CopyChannelsHalfToFloatAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_MeshReadAgainstMemcpy(benchmark::State& state)
{
    Mesh& written = NewMesh();
    Fill(written);
    ByteVector bytes;
    WriteObjectToVector(written, bytes);
    Mesh& read = NewMesh();
    std::vector<std::uint8_t> copy(bytes.size());
    benchmark_support::CompareWithReference(
        state, [&] { ReadObjectFromVector(read, bytes); },
        [&] {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::ClobberMemory();
        },
        double(bytes.size()));
    DestroyEngineObject(&read);
    DestroyEngineObject(&written);
}
BENCHMARK(BM_MeshReadAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_RecalculateNormalsAgainstMemcpy(benchmark::State& state)
{
    const std::uint32_t count = 65000;
    Mesh& mesh = NewMesh();
    std::vector<Vector3f> positions(count);
    for (std::uint32_t v = 0; v < count; ++v)
        positions[v] = Vector3f(float(v % 250), float(v / 250), float((v * 7) % 13));
    mesh.SetVertices(positions.data(), count);
    // A grid over the vertices: 250 columns, two triangles a quad.
    std::vector<std::uint32_t> triangles;
    for (std::uint32_t y = 0; y + 1 < count / 250; ++y)
        for (std::uint32_t x = 0; x + 1 < 250; ++x)
        {
            const std::uint32_t a = y * 250 + x, b = a + 1, c = a + 250, d = c + 1;
            triangles.insert(triangles.end(), {a, b, c, c, b, d});
        }
    mesh.SetIndices(triangles.data(), std::uint32_t(triangles.size()), 0, kMeshTriangles);
    mesh.RecalculateNormals();
    std::vector<std::uint8_t> source(std::size_t(count) * 24), copy(source.size());
    benchmark_support::CompareWithReference(
        state, [&] { mesh.RecalculateNormals(); },
        [&] {
            std::memcpy(copy.data(), source.data(), copy.size());
            benchmark::ClobberMemory();
        },
        double(count));
    DestroyEngineObject(&mesh);
}
BENCHMARK(BM_RecalculateNormalsAgainstMemcpy)->Unit(benchmark::kMicrosecond);
} // namespace
