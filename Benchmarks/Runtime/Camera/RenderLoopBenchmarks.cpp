// The forward loop's CPU cost per draw over 10^3 and 10^4 visible objects
// sharing two materials (filing the queues, light and pass selection, sort,
// state and batch submission) on the null device, against the batch
// renderer's own per-draw cost (Add then Flush of one renderer) in the same
// run ("ratio"), and the heap calls of a frame once the loop's storage has
// grown ("allocations_per_frame", 0 when nothing is allocated).
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Camera/RenderLoopBenchmarkScene.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const char kBaseShader[] = "Shader \"Bench\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }";

struct DrawScene
{
    NullGfxDevice device;
    Camera* camera = nullptr;
    std::vector<Material*> materials;
    std::vector<Renderer*> renderers;
};

DrawScene& Scene()
{
    static DrawScene scene;
    static bool started = false;
    if (started)
        return scene;
    started = true;
    StartRenderLoopBenchmarkClasses();
    scene.device.SetRendererType(kGfxRendererOpenGLES20);
    SetGfxDevice(&scene.device);
    scene.camera = &MakeBenchCamera(Vector3f(0.0f, 0.0f, -50.0f));
    scene.materials = MakeBenchMaterials(kBaseShader, 2);
    scene.renderers = MakeBenchBoxes(10000, scene.materials);
    return scene;
}

void BM_ForwardLoopPerDraw(benchmark::State& state)
{
    DrawScene& scene = Scene();
    const int count = static_cast<int>(state.range(0));
    VisibleNodes nodes = MakeVisibleNodes(scene.renderers, count);
    RenderLoop& loop = scene.camera->GetRenderLoop();
    const auto frame = [&] { DoRenderLoop(loop, 1, nodes); };

    const ChannelAssigns* channels = scene.materials[0]->SetPass(0);
    BatchRenderer batch;
    const auto reference = [&] {
        for (int i = 0; i < count; ++i)
        {
            batch.Add(nodes[i].renderer, 0, channels, nodes[i].worldMatrix, 0);
            batch.Flush();
        }
    };

    frame();
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(GetMemoryManager().GetHeapAllocationCallCount() - before);
    benchmark_support::CompareWithReference(state, frame, reference, count, 9);
}
BENCHMARK(BM_ForwardLoopPerDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
