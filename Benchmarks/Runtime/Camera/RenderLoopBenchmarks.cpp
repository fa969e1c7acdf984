// The forward loop's CPU cost per draw over 10^3 and 10^4 visible objects
// sharing two materials (filing the queues, light and pass selection, sort,
// state and batch submission) on the null device, against the batch
// renderer's own per-draw cost (Add then Flush of one renderer) in the same
// run ("ratio"), and the heap calls of a frame once the loop's storage has
// grown ("allocations_per_frame", 0 when nothing is allocated). And a sun's
// shadow-caster culling over the same 10^4 renderers ("casters_per_ms")
// against one plane-set test per renderer's bounds ("ratio").
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Camera/UnitBoxRenderer.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const char kBaseShader[] = "Shader \"Bench\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } "
                           "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }";

template <class T>
T& AddComponent(GameObject& gameObject, int classID)
{
    Object& component = *CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    component.Reset();
    gameObject.AddComponentInternal(static_cast<Component*>(&component));
    return static_cast<T&>(component);
}

GameObject& MakeObject(const Vector3f& position)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.Reset();
    AddComponent<Transform>(gameObject, Transform::kClassID).SetPosition(position);
    return gameObject;
}

struct DrawScene
{
    NullGfxDevice device;
    Camera* camera = nullptr;
    Material* materials[2] = {};
    std::vector<Renderer*> renderers;
};

DrawScene& Scene()
{
    static DrawScene scene;
    static bool started = false;
    if (started)
        return scene;
    started = true;
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
    entries.push_back(&RegisterClass_Transform);
    entries.push_back(&RegisterClass_QualitySettings);
    entries.push_back(&RegisterClass_TextAsset);
    entries.push_back(&RegisterClass_Shader);
    entries.push_back(&RegisterClass_ScriptMapper);
    entries.insert(entries.end(), kFiltersEntries, kFiltersEntries + kFiltersEntryCount);
    entries.insert(entries.end(), kCameraEntries, kCameraEntries + kCameraEntryCount);
    entries.push_back(&RegisterClass_BenchUnitBoxRenderer);
    RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    kCameraModule.install();
    // The box renderers are no mesh renderers: their groups draw one by one,
    // not through the mesh renderers' batching.
    SetBatchRendererHooks(nullptr);
    scene.device.SetRendererType(kGfxRendererOpenGLES20);
    SetGfxDevice(&scene.device);
    SetMaterialShaderHost(&GetShaderMaterialHost());

    GameObject& eye = MakeObject(Vector3f(0.0f, 0.0f, -50.0f));
    scene.camera = &AddComponent<Camera>(eye, Camera::kClassID);
    eye.Activate();
    Shader* shader = static_cast<Shader*>(CreateObjectFromClassID(kShaderClassID, 0, kMemTextAsset, kCreateAndRegister));
    shader->Reset();
    shader->SetScript(kBaseShader, false);
    for (Material*& material : scene.materials)
    {
        material = static_cast<Material*>(CreateObjectFromClassID(kMaterialClassID, 0, kMemBaseObject, kCreateAndRegister));
        material->SetShaderReference(shader->GetInstanceID());
        material->Reset();
    }
    for (int i = 0; i < 10000; ++i)
    {
        GameObject& object = MakeObject(Vector3f(float(i % 100), float(i / 100 % 100), float(i % 7)));
        Renderer& renderer = AddComponent<Renderer>(object, BenchUnitBoxRenderer::kClassID);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(scene.materials[i % 2]), 0);
        object.Activate();
        scene.renderers.push_back(&renderer);
    }
    Renderer::UpdateAllDirtyRenderers();
    return scene;
}

void BM_ForwardLoopPerDraw(benchmark::State& state)
{
    DrawScene& scene = Scene();
    const int count = static_cast<int>(state.range(0));
    VisibleNodes nodes;
    for (int i = 0; i < count; ++i)
    {
        BaseRenderer& renderer = *scene.renderers[i];
        VisibleNode node;
        node.worldMatrix = renderer.GetWorldMatrix();
        node.worldAABB = renderer.GetWorldAABB();
        node.localAABB = renderer.GetLocalAABB();
        node.inverseScale = 1.0f;
        node.transformType = 0;
        node.renderer = &renderer;
        node.lodFade = 0.999f;
        nodes.push_back(node);
    }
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
    GameObject& sunObject = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    GetTransform(sunObject)->SetRotation(EulerToQuaternion(Vector3f(0.9f, 0.4f, 0.0f)));
    Light& sun = AddComponent<Light>(sunObject, Light::kClassID);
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
