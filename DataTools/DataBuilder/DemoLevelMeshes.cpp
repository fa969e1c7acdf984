// The first level's mesh renderers: a ground plane, two cubes statically
// batched (one combined mesh, each renderer drawing its submesh of it under a
// batch root), a row of small cubes for dynamic batching and one cube scaled
// non-uniformly. Their meshes are stored with them; the materials are the
// demo's own.
//
// Sections: placement; the meshes; the objects.
#include "DataTools/DataBuilder/DemoLevelMeshes.h"

#include <vector>

#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Placement --------------------------------------------------------------------------------------
namespace
{
// In front of the main camera, which looks down +z from the origin.
const Vector3f kGroundPosition(0.0f, -1.0f, 6.0f);
const Vector3f kStaticCubePositions[] = {Vector3f(-2.5f, -0.5f, 7.0f), Vector3f(2.5f, -0.5f, 7.0f)};
const int kSmallCubeCount = 6;
const float kSmallCubeScale = 0.4f;
const Vector3f kSmallCubeRowStart(-1.5f, -0.7f, 4.5f);
const float kSmallCubeSpacing = 0.6f;
const Vector3f kScaledCubePosition(0.0f, 0.0f, 8.5f);
const Vector3f kScaledCubeScale(2.4f, 1.0f, 0.6f);

const char kLitMaterial[] = "DemoVertexLit";
const char kUnlitMaterial[] = "DemoTransparentCutout";

Quaternionf YawDegrees(float degrees) { return EulerToQuaternion(Vector3f(0.0f, degrees * (kPI / 180.0f), 0.0f)); }

// A demo material made earlier in the build, by name.
Material* FindDemoMaterial(const char* name)
{
    std::vector<Object*> materials;
    Object::FindObjectsOfType(Material::kClassID, &materials);
    for (Object* object : materials)
        if (object->GetName() == std::string(name))
            return static_cast<Material*>(object);
    ErrorString(std::string("The demo level's material ") + name + " is missing");
    return nullptr;
}

// ---- The meshes ---------------------------------------------------------------------------------------
Mesh* AddShapeMesh(DemoDataBuild& build, const std::string& fileName, const char* name, BuiltinMeshShape shape)
{
    Mesh* mesh = build.Create<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    BuildBuiltinMesh(*mesh, shape);
    build.AddObject(fileName, *mesh);
    return mesh;
}

// The two static cubes in the batch root's space, one submesh each.
Mesh* AddCombinedCubes(DemoDataBuild& build, const std::string& fileName, Mesh& cube)
{
    Mesh* combined = build.Create<Mesh>();
    if (combined == nullptr)
        return nullptr;
    combined->SetName("DemoStaticCubes");
    CombineInstance instances[2];
    for (int i = 0; i < 2; ++i)
    {
        instances[i].mesh = &cube;
        instances[i].transform.SetTRS(kStaticCubePositions[i], YawDegrees(20.0f + 25.0f * float(i)),
                                      Vector3f(1.0f, 1.0f, 1.0f));
    }
    CombineMeshes(instances, 2, *combined, false, true);
    build.AddObject(fileName, *combined);
    return combined;
}

// ---- The objects ---------------------------------------------------------------------------------------
struct MeshObject
{
    GameObject* gameObject;
    Transform* transform;
    MeshRenderer* renderer;
};


// A game object with a mesh filter of mesh and a mesh renderer of material.
MeshObject AddMeshObject(DemoDataBuild& build, const std::string& fileName, const char* name, Mesh* mesh,
                         Material* material)
{
    MeshObject made = {nullptr, nullptr, nullptr};
    GameObject* gameObject = AddDemoGameObject(build, fileName, name, made.transform);
    MeshFilter* filter = build.Create<MeshFilter>();
    MeshRenderer* renderer = build.Create<MeshRenderer>();
    if (gameObject == nullptr || filter == nullptr || renderer == nullptr || mesh == nullptr)
        return made;
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(material), 0);
    AttachDemoComponent(*gameObject, *filter);
    AttachDemoComponent(*gameObject, *renderer);
    build.AddObject(fileName, *filter);
    build.AddObject(fileName, *renderer);
    made.gameObject = gameObject;
    made.renderer = renderer;
    return made;
}
} // namespace

void AddDemoLevelMeshes(DemoDataBuild& build, const std::string& fileName)
{
    Material* lit = FindDemoMaterial(kLitMaterial);
    Material* unlit = FindDemoMaterial(kUnlitMaterial);
    Mesh* plane = AddShapeMesh(build, fileName, "DemoGround", kBuiltinPlane);
    Mesh* cube = AddShapeMesh(build, fileName, "DemoCube", kBuiltinCube);
    if (plane == nullptr || cube == nullptr)
        return;

    MeshObject ground = AddMeshObject(build, fileName, "Demo Ground", plane, unlit);
    if (ground.transform != nullptr)
        ground.transform->SetLocalPositionWithoutNotification(kGroundPosition);

    // Static batching: both renderers draw their own submesh of the combined
    // mesh, placed by the batch root (the combined vertices are in its space).
    Transform* batchRoot = nullptr;
    AddDemoGameObject(build, fileName, "Demo Static Batch Root", batchRoot);
    Mesh* combined = AddCombinedCubes(build, fileName, *cube);
    const char* const staticNames[] = {"Demo Static Cube 0", "Demo Static Cube 1"};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        MeshObject object = AddMeshObject(build, fileName, staticNames[i], combined, lit);
        if (object.renderer == nullptr)
            continue;
        object.transform->SetLocalPositionWithoutNotification(kStaticCubePositions[i]);
        object.renderer->SetSubsetIndices(&i, 1);
        object.renderer->SetStaticBatchRoot(PPtr<Transform>(batchRoot));
    }

    // Dynamic batching: small uniformly scaled cubes in a row.
    for (int i = 0; i < kSmallCubeCount; ++i)
    {
        const std::string name = "Demo Small Cube " + std::to_string(i);
        MeshObject object = AddMeshObject(build, fileName, name.c_str(), cube, unlit);
        if (object.transform == nullptr)
            continue;
        object.transform->SetLocalPositionWithoutNotification(kSmallCubeRowStart +
                                                              Vector3f(kSmallCubeSpacing * float(i), 0.0f, 0.0f));
        object.transform->SetLocalRotationWithoutNotification(YawDegrees(15.0f * float(i)));
        object.transform->SetLocalScaleWithoutNotification(
            Vector3f(kSmallCubeScale, kSmallCubeScale, kSmallCubeScale));
    }

    // Drawn through its scaled copy.
    MeshObject scaled = AddMeshObject(build, fileName, "Demo Scaled Cube", cube, unlit);
    if (scaled.transform != nullptr)
    {
        scaled.transform->SetLocalPositionWithoutNotification(kScaledCubePosition);
        scaled.transform->SetLocalRotationWithoutNotification(YawDegrees(30.0f));
        scaled.transform->SetLocalScaleWithoutNotification(kScaledCubeScale);
    }
}
