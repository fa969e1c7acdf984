// One camera culling 10^3, 10^4 and 10^5 renderers, half of them in view,
// against a bare IntersectAABBPlaneBounds loop over the same bounds in the
// same run (the "ratio" counter; "ours_ns" and "reference_ns" per renderer),
// with the heap calls per cull ("allocations_per_frame", 0 when culling
// allocates nothing); and 1 to 4 cameras a frame over the scene the culls
// left (10^5 renderers, or 10^4 alone) with the heap calls per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/Runtime/Camera/UnitBoxRenderer.h"
#include "Benchmarks/Runtime/Camera/CameraBenchmarkClasses.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
// The scene size BM_FrameOfCameras asks for when no earlier benchmark has built a larger one.
const int kRendererCount = 10000;
// How many renderers the scene holds, shared by both benchmarks. Zero also means the classes have
// not been started yet.
int gSceneRenderers = 0;

// Renderers on a grid; every second one lies outside the view box. The scene
// only grows, so the sizes are benchmarked smallest first.
bool GrowScene(int rendererCount)
{
    if (gSceneRenderers == 0)
        StartCameraBenchmarkClasses();
    // Renderers are never removed, so a smaller size cannot be served. An equal size passes and
    // adds nothing, which lets the library call a benchmark again with the same argument.
    if (gSceneRenderers > rendererCount)
        return false;
    for (int i = gSceneRenderers; i < rendererCount; ++i)
    {
        GameObject& gameObject = *static_cast<GameObject*>(
            CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject.Reset();
        Transform& transform = *static_cast<Transform*>(
            CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        transform.Reset();
        Object& renderer = *CreateObjectFromClassID(BenchUnitBoxRenderer::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        renderer.Reset();
        gameObject.AddComponentInternal(&transform);
        gameObject.AddComponentInternal(static_cast<Component*>(&renderer));
        // Rows of 100 along x, from -50 to 49, with rows 2 apart in z. Number 250 lands at x = 0,
        // z = 4, in view; number 251 at x = 1, z = -14, behind the near plane. With 100000
        // renderers z reaches 1998, still well short of the far plane.
        const float x = static_cast<float>(i % 100) - 50.0f;
        const float z = static_cast<float>(i / 100) * 2.0f;
        transform.SetPosition(Vector3f(x, 0.0f, (i % 2) == 0 ? z : -z - 10.0f));
        // Activated only once both components are attached and the position is set.
        gameObject.Activate();
    }
    gSceneRenderers = rendererCount;
    // Done once for the whole batch and before returning, because the callers go on to read bounds
    // and cull.
    Renderer::UpdateAllDirtyRenderers();
    return true;
}

// Asking for at least the present size means GrowScene cannot refuse, so its result is ignored.
// After the 100000 culls this keeps 100000; run alone it builds 10000.
void StartScene() { GrowScene(std::max(gSceneRenderers, kRendererCount)); }

// Sees z from -5 on: the renderers with a positive z.
CullingParameters ViewParameters()
{
    CullingParameters parameters;
    // A point is inside a plane when normal · point + distance is not negative, so this one keeps
    // x >= -100 and the near plane keeps z >= -5. The grid fits well within the side planes, which
    // leaves the near plane to reject the odd-numbered renderers.
    parameters.planes[kPlaneLeft] = Plane(1.0f, 0.0f, 0.0f, 100.0f);
    parameters.planes[kPlaneRight] = Plane(-1.0f, 0.0f, 0.0f, 100.0f);
    parameters.planes[kPlaneBottom] = Plane(0.0f, 1.0f, 0.0f, 100.0f);
    parameters.planes[kPlaneTop] = Plane(0.0f, -1.0f, 0.0f, 100.0f);
    parameters.planes[kPlaneNear] = Plane(0.0f, 0.0f, 1.0f, 5.0f);
    parameters.planes[kPlaneFar] = Plane(0.0f, 0.0f, -1.0f, 5000.0f);
    parameters.cullingMask = ~0u;
    parameters.fieldOfView = 60.0f;
    return parameters;
}

void BM_CullOneCameraAgainstBarePlaneTests(benchmark::State& state)
{
    const int rendererCount = static_cast<int>(state.range(0));
    if (!GrowScene(rendererCount))
    {
        state.SkipWithError("the scene is already larger");
        return;
    }
    OvanaScene& scene = *GetOvanaScene();
    // Copied out of the scene beforehand, so the reference loop walks a plain array and pays
    // nothing for scene access.
    std::vector<AABB> bounds;
    for (int i = 0; i < scene.GetNodeCount(); ++i)
        bounds.push_back(scene.GetRendererAABB(i));
    VisibleNodes visible;
    Culler culler;
    // Room for every renderer up front, so growth of the output list does not show up as an
    // allocation of the cull.
    visible.reserve(rendererCount);
    std::vector<int> inView(rendererCount);
    const CullingParameters view = ViewParameters();
    const auto cull = [&] {
        // A fresh copy for each call, so nothing a cull might change in its parameters carries
        // over to the next.
        CullingParameters parameters = view;
        visible.clear();
        culler.Cull(parameters, nullptr, visible);
        benchmark::DoNotOptimize(visible.data());
    };
    // The first cull lets the culler's own storage grow; the second is the one whose heap calls
    // are counted.
    cull();
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    cull();
    state.counters["allocations_per_frame"] =
        static_cast<double>(GetMemoryManager().GetHeapAllocationCallCount() - before);
    benchmark_support::CompareWithReference(
        state, cull,
        [&] {
            // Writes one entry per box that passes, so the reference also has an output to fill,
            // as the cull does.
            int count = 0;
            for (const AABB& box : bounds)
                if (IntersectAABBPlaneBounds(box, view.planes, view.planeCount))
                    inView[count++] = 1;
            benchmark::DoNotOptimize(inView.data());
            benchmark::DoNotOptimize(count);
        },
        double(rendererCount));
    // Left by the last cull. By position, 500 of 1000 renderers lie in front of the near plane.
    state.counters["visible"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_CullOneCameraAgainstBarePlaneTests)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame of N cameras: the frame start, each camera's cull and end step.
void BM_FrameOfCameras(benchmark::State& state)
{
    StartScene();
    OvanaScene& scene = *GetOvanaScene();
    const int cameraCount = static_cast<int>(state.range(0));
    // Each camera keeps its own output list and culler across frames, so storage grown in one
    // frame serves again in the next.
    std::vector<VisibleNodes> outputs(cameraCount);
    std::vector<Culler> cullers(cameraCount);
    for (VisibleNodes& output : outputs)
        output.reserve(scene.GetNodeCount());
    const CullingParameters view = ViewParameters();
    // NotifyInvisible opens the frame and EndFrame closes it, once each however many cameras there
    // are. Each cull sits between its own BeginCameraRender and EndCameraRender.
    const auto frame = [&] {
        scene.NotifyInvisible();
        for (int c = 0; c < cameraCount; ++c)
        {
            scene.BeginCameraRender();
            CullingParameters parameters = view;
            outputs[c].clear();
            cullers[c].Cull(parameters, nullptr, outputs[c]);
            scene.EndCameraRender();
        }
        scene.EndFrame();
    };
    // An untimed frame first, so that first-use growth stays out of both the timing and the heap
    // count.
    frame();
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (auto _ : state)
        frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(GetMemoryManager().GetHeapAllocationCallCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOfCameras)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
}
