// Small meshes drawn by the mesh renderer's group drawing on llvmpipe: a run
// of 100 renderers of a 24-vertex mesh joined into dynamic batches, against
// the same run drawn one renderer at a time in the same run (dynamic batching
// off): "ratio" below 1 is batching's gain; "meshes_per_second" is the
// batched rate. "allocations_per_frame" counts the heap calls of a batched
// run once the buffers exist (target 0).
#include <benchmark/benchmark.h>

#include <vector>

#include <GLES2/gl2.h>

#include "Benchmarks/Runtime/Filters/MeshBenchmarkSupport.h"
#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// Draws one row of small renderers through MeshRenderer::RenderMultiple, with dynamic batching
// switched on or off by a flag in the build settings. RendererRun owns the scene: one shared mesh,
// the settings registered as a manager, the renderers, and the instance list handed to each draw.
// The benchmark needs a graphics device before it makes a RendererRun, and the run must be gone
// before the device is. It draws both ways once, times them against each other, then counts heap
// allocations over extra batched frames.
const int kRendererCount = 100;
// Vertices per row, not quads: the grid has 4 columns and 6 rows, so 3 x 5 quads.
const int kGridSide = 4;

// A 4 x 6 grid of vertices (24, as a cube has) with normals, uv and its triangles.
void FillSmallMesh(Mesh& mesh)
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv;
    const int rows = 6;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kGridSide; ++x)
        {
            positions.push_back(Vector3f(float(x) * 0.01f, float(y) * 0.01f, 0.5f));
            normals.push_back(Vector3f(0.0f, 0.0f, -1.0f));
            // The divisors are the last column and the last row, so uv runs from 0 to 1 inclusive;
            // they have to follow kGridSide and rows if those change.
            uv.push_back(Vector2f(float(x) / 3.0f, float(y) / 5.0f));
        }
    std::vector<std::uint16_t> indices;
    for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x + 1 < kGridSide; ++x)
        {
            // The row below starts kGridSide vertices later. For y = 1, x = 2 the corners are 6,
            // 7, 10 and 11, giving triangles 6, 10, 7 and 7, 10, 11; the whole grid makes 90
            // indices.
            const std::uint16_t a = std::uint16_t(y * kGridSide + x), b = std::uint16_t(a + 1),
                                c = std::uint16_t(a + kGridSide), d = std::uint16_t(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetNormals(normals.data(), normals.size());
    mesh.SetUv(0, uv.data(), uv.size());
    mesh.SetIndices(indices.data(), std::uint32_t(indices.size()), 0, kMeshTriangles);
}

struct RendererRun
{
    RendererRun()
    {
        // Comes first because NewMesh also starts the object model and registers the build
        // settings and mesh renderer classes, which the creations below depend on.
        mesh = &NewMesh();
        FillSmallMesh(*mesh);
        settings = static_cast<BuildSettings*>(
            CreateObjectFromClassID(kBuildSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kBuildSettings, settings);
        for (int i = 0; i < kRendererCount; ++i)
        {
            MeshRenderer* renderer = static_cast<MeshRenderer*>(
                CreateObjectFromClassID(MeshRenderer::kClassID, 0, kMemBaseObject, kCreateAndRegister));
            renderer->SetSharedMesh(PPtr<Mesh>(mesh));
            renderers.push_back(renderer);
            Matrix4x4f placed;
            // x runs from -0.9 for the first renderer to 0.882 for the last. The step of 0.018 is
            // smaller than the mesh's width of 0.03, so neighbours overlap.
            placed.SetTranslate(Vector3f(-0.9f + 0.018f * float(i % 100), -0.5f, 0.0f));
            instances.push_back(BatchInstance{placed, renderer, 0, 0});
        }
        // Binds the same three channels that FillSmallMesh supplies.
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    }
    // Tears down users before what they use: the renderers go before the mesh they share, and the
    // manager slot is emptied before the settings object dies, so it doesn't keep a dangling
    // pointer.
    ~RendererRun()
    {
        for (MeshRenderer* renderer : renderers)
            DestroyEngineObject(renderer);
        SetManagerPtrInContext(kBuildSettings, nullptr);
        DestroyEngineObject(settings);
        DestroyEngineObject(mesh);
    }
    void Draw(bool batched)
    {
        settings->enableDynamicBatching = batched;
        MeshRenderer::RenderMultiple(instances.data(), instances.size(), channels);
        // Waits until GL has finished the work, so the time covers the rendering and not just
        // handing over the commands, and no work spills into the next timed draw.
        glFinish();
    }

    // Raw pointers to objects that the constructor creates and the destructor destroys; copying a
    // RendererRun would destroy them twice.
    Mesh* mesh;
    BuildSettings* settings;
    std::vector<MeshRenderer*> renderers;
    std::vector<BatchInstance> instances;
    ChannelAssigns channels;
};

void BM_SmallMeshesBatchedAgainstSingleDraws(benchmark::State& state)
{
    // Declared before the run so that it is destroyed after it, while the early return leaves
    // before any mesh or renderer exists.
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 64, 64))
        return;
    RendererRun run;
    // One untimed draw each way, so that first-use costs such as creating buffers stay out of the
    // comparison.
    run.Draw(true);
    run.Draw(false);
    benchmark_support::CompareWithReference(
        state, [&] { run.Draw(true); }, [&] { run.Draw(false); }, double(kRendererCount));
    // Has to follow the comparison, which supplies ours_ns. Taken as nanoseconds per mesh, 500
    // would give 2,000,000 meshes per second.
    state.counters["meshes_per_second"] = 1e9 / state.counters["ours_ns"];

    // Counted outside the timed loop and after many batched draws, so what remains is the steady
    // cost per frame. Dividing as doubles lets a single allocation in 20 frames show as 0.05.
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    const int frames = 20;
    for (int frame = 0; frame < frames; ++frame)
        run.Draw(true);
    state.counters["allocations_per_frame"] =
        double(GetMemoryManager().GetHeapAllocationCallCount() - before) / double(frames);
}
BENCHMARK(BM_SmallMeshesBatchedAgainstSingleDraws)->Unit(benchmark::kMicrosecond);
} // namespace
