// The render manager's frame over an empty scene: 1 and 8 cameras culled
// and rendered on the null device, against one device clear and viewport in
// the same run (the "ratio" counter), with the heap calls per frame (the
// "allocations_per_frame" counter, 0 when a frame allocates nothing).
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Camera/CameraBenchmarkClasses.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
const int kMaxCameras = 8;

struct EmptyScene
{
    NullGfxDevice device;
    RenderManager* manager = nullptr;
    std::vector<Camera*> cameras;
};

EmptyScene& Scene()
{
    static EmptyScene* scene = nullptr;
    if (scene != nullptr)
        return *scene;
    StartCameraBenchmarkClasses();
    scene = new EmptyScene();
    SetGfxDevice(&scene->device);
    scene->manager = static_cast<RenderManager*>(
        CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kRenderManager, scene->manager);
    scene->manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    for (int i = 0; i < kMaxCameras; ++i)
    {
        GameObject& gameObject = CreateGameObject("Camera", "Camera", nullptr);
        scene->cameras.push_back(static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID)));
    }
    return *scene;
}

// The first count cameras enabled, the others not.
void UseCameras(EmptyScene& scene, int count)
{
    for (int i = 0; i < kMaxCameras; ++i)
        scene.cameras[i]->SetEnabled(i < count);
}

void BM_FrameOfCamerasAgainstOneClear(benchmark::State& state)
{
    EmptyScene& scene = Scene();
    UseCameras(scene, static_cast<int>(state.range(0)));
    const float color[4] = {0.2f, 0.3f, 0.5f, 1.0f};
    const auto frame = [&] {
        scene.manager->RenderOffscreenCameras();
        scene.manager->RenderCameras();
    };
    frame();
    // Counted apart from the timing, whose rounds keep their own lists.
    const int kCountedFrames = 100;
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (int i = 0; i < kCountedFrames; ++i)
        frame();
    const std::uint64_t allocations = GetMemoryManager().GetHeapAllocationCallCount() - before;
    benchmark_support::CompareWithReference(state, frame, [&] {
        scene.device.SetViewport(0, 0, 480, 320);
        scene.device.Clear(kGfxClearAll, color, 1.0f, 0);
        benchmark::DoNotOptimize(scene.device.GetStats());
    });
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
    state.counters["cameras"] = static_cast<double>(scene.manager->GetOnscreenCameras().size());
}
BENCHMARK(BM_FrameOfCamerasAgainstOneClear)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
}
