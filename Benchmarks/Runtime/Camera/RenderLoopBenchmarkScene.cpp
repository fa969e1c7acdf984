/*
 * Creates the objects a render-loop benchmark draws and turns them into visible nodes without
 * running a culler. StartRenderLoopBenchmarkClasses comes first, because the other functions
 * create objects by class ID. Cameras and boxes are both made from MakeBenchObject plus a
 * component, and activated only after that. The returned pointers and references stay valid after
 * the calls, as nothing here destroys the objects.
 */
#include "Benchmarks/Runtime/Camera/RenderLoopBenchmarkScene.h"

#include "Benchmarks/Runtime/Camera/CameraBenchmarkClasses.h"
#include "Benchmarks/Runtime/Camera/UnitBoxRenderer.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Typed form of AddBenchComponent. The cast is unchecked, so classID must name T or a class
// derived from it.
template <class T>
T& AddComponent(GameObject& gameObject, int classID)
{
    return static_cast<T&>(AddBenchComponent(gameObject, classID));
}
} // namespace

Object& AddBenchComponent(GameObject& gameObject, int classID)
{
    Object& component = *CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    component.Reset();
    gameObject.AddComponentInternal(static_cast<Component*>(&component));
    return component;
}

void StartRenderLoopBenchmarkClasses()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // These classes are registered only if this is the process's first call to
    // StartCameraBenchmarkClasses; a later call returns early and ignores the list.
    StartCameraBenchmarkClasses(
        {&RegisterClass_QualitySettings, &RegisterClass_TextAsset, &RegisterClass_Shader, &RegisterClass_ScriptMapper});
    // The box renderers are no mesh renderers: their groups draw one by one,
    // not through the mesh renderers' batching.
    SetBatchGroupRenderer(kRendererMesh, nullptr);
    SetMaterialShaderHost(&GetShaderMaterialHost());
}

GameObject& MakeBenchObject(const Vector3f& position)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.Reset();
    AddComponent<Transform>(gameObject, Transform::kClassID).SetPosition(position);
    return gameObject;
}

Camera& MakeBenchCamera(const Vector3f& position)
{
    GameObject& eye = MakeBenchObject(position);
    Camera& camera = AddComponent<Camera>(eye, Camera::kClassID);
    eye.Activate();
    return camera;
}

std::vector<Material*> MakeBenchMaterials(const char* source, int count)
{
    Shader* shader = static_cast<Shader*>(CreateObjectFromClassID(kShaderClassID, 0, kMemTextAsset, kCreateAndRegister));
    shader->Reset();
    shader->SetScript(source, false);
    std::vector<Material*> materials;
    for (int i = 0; i < count; ++i)
    {
        Material* material =
            static_cast<Material*>(CreateObjectFromClassID(kMaterialClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The shader is set before Reset, so the material is reset with its shader reference
        // already in place.
        material->SetShaderReference(shader->GetInstanceID());
        material->Reset();
        materials.push_back(material);
    }
    return materials;
}

std::vector<Renderer*> MakeBenchBoxes(int count, const std::vector<Material*>& materials)
{
    std::vector<Renderer*> renderers;
    for (int i = 0; i < count; ++i)
    {
        // Box 12345 lands at x = 45, y = 23, z = 4. After 10000 boxes x and y start over, so
        // larger counts stack several boxes on one grid cell.
        GameObject& object = MakeBenchObject(Vector3f(float(i % 100), float(i / 100 % 100), float(i % 7)));
        Renderer& renderer = AddComponent<Renderer>(object, BenchUnitBoxRenderer::kClassID);
        renderer.SetMaterialCount(1);
        // materials must not be empty, since its size is the divisor. With two materials,
        // neighbouring boxes alternate between them.
        renderer.SetMaterial(PPtr<Material>(materials[size_t(i) % materials.size()]), 0);
        object.Activate();
        renderers.push_back(&renderer);
    }
    // Runs before the boxes are handed out, as MakeVisibleNodes reads their world matrices and
    // bounds.
    Renderer::UpdateAllDirtyRenderers();
    return renderers;
}

// count must not exceed renderers.size(), as the index is not checked. The nodes copy matrices and
// bounds but point to the renderers, which have to outlive them.
VisibleNodes MakeVisibleNodes(const std::vector<Renderer*>& renderers, int count)
{
    VisibleNodes nodes;
    for (int i = 0; i < count; ++i)
    {
        BaseRenderer& renderer = *renderers[size_t(i)];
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
    return nodes;
}
