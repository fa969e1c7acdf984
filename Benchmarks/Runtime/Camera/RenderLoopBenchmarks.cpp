// The forward loop's CPU cost per draw over 10^3, 10^4 and 10^5 visible objects
// sharing two materials (filing the queues, light and pass selection, sort,
// state and batch submission) on the null device, against the batch
// renderer's own per-draw cost (Add then Flush of one renderer) in the same
// run ("ratio"), and the heap calls of a frame once the loop's storage has
// grown ("allocations_per_frame", 0 when nothing is allocated). The cost per
// draw at 10^5 over that at 10^3, timed in the same rounds
// ("large_over_small"). And a sun's
// shadow-caster culling over the same 10^5 renderers ("casters_per_ms")
// against one plane-set test per renderer's bounds ("ratio").
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Camera/RenderLoopBenchmarkScene.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const char kBaseShader[] = "Shader \"Bench\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } "
                           "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }";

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
    scene.renderers = MakeBenchBoxes(100000, scene.materials);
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
BENCHMARK(BM_ForwardLoopPerDraw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The per-draw cost at 10^5 over that at 10^3, both timed in the same
// rounds: one 10^5 frame, then a hundred 10^3 frames (the same draws), so a
// change of the machine's load lands on both sides of each round's ratio.
// "large_over_small" is the median of the rounds' ratios.
void BM_ForwardLoopPerDrawLargeOverSmall(benchmark::State& state)
{
    DrawScene& scene = Scene();
    const int small = 1000, large = 100000;
    VisibleNodes smallNodes = MakeVisibleNodes(scene.renderers, small);
    VisibleNodes largeNodes = MakeVisibleNodes(scene.renderers, large);
    RenderLoop& loop = scene.camera->GetRenderLoop();
    auto smallFrames = [&] {
        for (int i = 0; i < large / small; ++i)
            DoRenderLoop(loop, 1, smallNodes);
    };
    auto largeFrame = [&] { DoRenderLoop(loop, 1, largeNodes); };
    largeFrame();
    for (auto _ : state)
    {
        largeFrame();
        smallFrames();
    }
    std::vector<double> ratios, smallNs, largeNs;
    for (int round = 0; round < 31; ++round)
    {
        largeNs.push_back(benchmark_support::NanosecondsPerCall(1, largeFrame) / large);
        smallNs.push_back(benchmark_support::NanosecondsPerCall(1, smallFrames) / large);
        ratios.push_back(largeNs.back() / smallNs.back());
    }
    state.counters["small_ns"] = benchmark_support::Median(smallNs);
    state.counters["large_ns"] = benchmark_support::Median(largeNs);
    state.counters["large_over_small"] = benchmark_support::Median(ratios);
}
BENCHMARK(BM_ForwardLoopPerDrawLargeOverSmall)->Unit(benchmark::kMillisecond);

void BM_ShadowCasterCulling(benchmark::State& state)
{
    DrawScene& scene = Scene();
    QualitySettings& quality = *static_cast<QualitySettings*>(
        CreateObjectFromClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    quality.GetLevelsForEditing().assign(1, QualitySetting());
    quality.GetLevelsForEditing()[0].shadows = 1;
    quality.GetLevelsForEditing()[0].shadowDistance = 150.0f;
    quality.SetCurrentIndexForEditing(0);
    SetManagerPtrInContext(kQualitySettings, &quality);
    GameObject& sunObject = MakeBenchObject(Vector3f(0.0f, 0.0f, 0.0f));
    GetTransform(sunObject)->SetRotation(EulerToQuaternion(Vector3f(0.9f, 0.4f, 0.0f)));
    Light& sun = static_cast<Light&>(AddBenchComponent(sunObject, Light::kClassID));
    sun.SetType(kLightDirectional);
    sun.GetWritableShadowSettings().m_Type = 1;
    sunObject.Activate();

    ShadowCullData data;
    CalculateShadowCullData(*scene.camera, scene.camera->GetPosition(), data);
    ShadowCasterLists lists;
    const auto cull = [&] {
        lists.Clear();
        CullShadowCasters(data, sun, false, lists);
    };
    std::vector<AABB> bounds;
    for (Renderer* renderer : scene.renderers)
        bounds.push_back(renderer->GetWorldAABB());
    int inside = 0;
    const auto reference = [&] {
        for (const AABB& box : bounds)
            inside += IntersectAABBPlaneBounds(box, data.shadowCullingPlanes, 6) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    };
    cull();
    state.counters["casters"] = static_cast<double>(lists.casters.size());
    benchmark_support::CompareWithReference(state, cull, reference, double(bounds.size()), 9);
    // ours_ns is per candidate.
    state.counters["casters_per_ms"] = 1e6 / state.counters["ours_ns"];

    sunObject.SetActiveRecursively(false);
    SetManagerPtrInContext(kQualitySettings, nullptr);
}
BENCHMARK(BM_ShadowCasterCulling)->Unit(benchmark::kMillisecond);
} // namespace
