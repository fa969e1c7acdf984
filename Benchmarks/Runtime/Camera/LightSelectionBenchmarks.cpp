// The forward selection of one object's lights with 4, 16 and 64 point
// lights reaching it, each with maxPixelLights 2: the time per object
// ("us_per_object"), per light ("ns_per_light", which stays flat when the
// cost is linear in the lights) and the heap calls per object once the
// blocks have grown ("allocations_per_object", 0 when nothing is allocated).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/Runtime/Camera/CameraBenchmarkClasses.h"
#include "Benchmarks/Runtime/Camera/UnitBoxRenderer.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
// Ten units along +z from the camera, which stands at the origin.
const Vector3f kObjectPosition(0.0f, 0.0f, 10.0f);

// Creates, resets and attaches a component, in that order. The cast is unchecked: classID must
// name T or a class derived from it, as with BenchUnitBoxRenderer's ID for Renderer.
template <class T>
T& AddComponent(GameObject& gameObject, int classID)
{
    Object& component = *CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    component.Reset();
    gameObject.AddComponentInternal(static_cast<Component*>(&component));
    return static_cast<T&>(component);
}

// Returns the object without activating it, so the caller can add its components first. The
// transform comes back through the second parameter.
GameObject& MakeObject(const Vector3f& position, Transform*& transform)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.Reset();
    transform = &AddComponent<Transform>(gameObject, Transform::kClassID);
    transform->SetPosition(position);
    return gameObject;
}

// Holds plain pointers to objects that stay in place between runs. The order of lights matters: a
// run with N lights takes the first N.
struct LitScene
{
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    std::vector<GameObject*> lights;
};

// Builds the scene on the first call and hands back the same one afterwards. The lamps are not
// activated here; the benchmark switches them for each run.
LitScene& Scene()
{
    static LitScene scene;
    static bool started = false;
    if (started)
        return scene;
    started = true;
    StartCameraBenchmarkClasses();

    Transform* transform = nullptr;
    GameObject& eye = MakeObject(Vector3f(0.0f, 0.0f, 0.0f), transform);
    scene.camera = &AddComponent<Camera>(eye, Camera::kClassID);
    eye.Activate();
    GameObject& object = MakeObject(kObjectPosition, transform);
    scene.renderer = &AddComponent<Renderer>(object, BenchUnitBoxRenderer::kClassID);
    object.Activate();
    Renderer::UpdateAllDirtyRenderers();
    // 64 point lights around the object, all reaching it; a run uses the first N.
    for (int i = 0; i < 64; ++i)
    {
        // The lamps spiral outwards, from radius 1 at angle 0 to radius 4.15 at angle 6.3 for i =
        // 63, about one full turn. That gives each a different distance from the object. The -1 in
        // z puts them on the camera's side of it.
        const float angle = 0.1f * static_cast<float>(i);
        const float radius = 1.0f + 0.05f * static_cast<float>(i);
        GameObject& lamp =
            MakeObject(kObjectPosition + Vector3f(radius * std::cos(angle), radius * std::sin(angle), -1.0f), transform);
        AddComponent<Light>(lamp, Light::kClassID);
        scene.lights.push_back(&lamp);
    }
    return scene;
}

void BM_FindForwardLightsForObject(benchmark::State& state)
{
    LitScene& scene = Scene();
    const int lightCount = static_cast<int>(state.range(0));
    // Sets all 64 lamps, not just the first N, so the result does not depend on which lights an
    // earlier run left active.
    for (int i = 0; i < static_cast<int>(scene.lights.size()); ++i)
    {
        if (i < lightCount)
            scene.lights[i]->Activate();
        else
            scene.lights[i]->Deactivate(0);
    }
    ShadowCullData cullData;
    // The cull data has to be ready before StartLightCulling, which takes it. The selection below
    // runs between that call and EndLightCulling.
    CalculateShadowCullData(*scene.camera, scene.camera->GetPosition(), cullData);
    LightManager& manager = GetLightManager();
    manager.StartLightCulling(cullData, false);

    BaseRenderer& renderer = *scene.renderer;
    // Filled by hand from the renderer instead of by a culler, so the timed part is the light
    // selection alone.
    VisibleNode node;
    node.worldMatrix = renderer.GetWorldMatrix();
    node.worldAABB = renderer.GetWorldAABB();
    node.localAABB = renderer.GetLocalAABB();
    node.inverseScale = 1.0f;
    node.transformType = 0;
    node.renderer = &renderer;
    node.lodFade = 0.0f;
    ForwardLightsSettings settings;
    settings.maxPixelLights = 2;
    settings.ambient = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);

    // A frame's worth of objects per block, as the forward loop fills it.
    const int kObjectsPerFrame = 100;
    MemoryBlock lights;
    MemoryBlock scratch;
    const auto frame = [&] {
        // Clearing once per frame, not once per object, lets the block collect the results of all
        // 100 objects and then be reused.
        lights.Clear();
        for (int i = 0; i < kObjectsPerFrame; ++i)
            benchmark::DoNotOptimize(FindForwardLightsForObject(manager, node, settings, lights, scratch));
    };
    frame();
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (auto _ : state)
        frame();
    const double objects = static_cast<double>(state.iterations()) * kObjectsPerFrame;
    state.counters["allocations_per_object"] =
        static_cast<double>(GetMemoryManager().GetHeapAllocationCallCount() - before) / objects;
    // A rate divides the value by the elapsed seconds, and kInvert turns it into time per unit.
    // For example, 1000 frames are 100000 objects, a value of 0.1; over 0.05 s this reports 0.5
    // microseconds per object.
    state.counters["us_per_object"] =
        benchmark::Counter(objects * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The same inversion scaled to nanoseconds. With 16 lights, the run above would give 31.25 ns
    // per light.
    state.counters["ns_per_light"] = benchmark::Counter(objects * lightCount * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Read while the light culling is still open, before EndLightCulling.
    state.counters["culled_lights"] = static_cast<double>(manager.GetVisibleLights().size());
    manager.EndLightCulling();
}
BENCHMARK(BM_FindForwardLightsForObject)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
}
