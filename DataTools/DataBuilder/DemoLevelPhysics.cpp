// Three rigidbodies above the ground plane, side by side in front of the
// camera: a box, a ball and a convex hull, each drawn and with its collider;
// no interpolation, no drag, so each falls freely until it lands, and its
// logged heights and landing step show the fixed steps the player took. The
// ground gets a collider of its mesh; a static capsule trigger stands in the
// ball's path.
//
// Sections: placement; the ground and the trigger; the bodies.
#include "DataTools/DataBuilder/DemoLevelPhysics.h"

#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Placement ----------------------------------------------------------------------------------
namespace
{
// "Demo Ground" lies at y -1 (DemoLevelMeshes.cpp); each body's lowest
// point starts 2.5 m above it.
const float kGroundHeight = -1.0f;
const float kDropHeight = 3.0f;
const char* const kBodyNames[kDemoPhysicsBodyCount] = {"Demo Box", "Demo Ball", "Demo Hull"};
const BuiltinMeshShape kBodyShapes[kDemoPhysicsBodyCount] = {kBuiltinCube, kBuiltinSphere, kBuiltinCube};
const char* const kBodyMeshNames[kDemoPhysicsBodyCount] = {"DemoBoxBody", "DemoBallBody", "DemoHullBody"};
const float kBodyX[kDemoPhysicsBodyCount] = {-1.5f, 0.0f, 1.5f};
const float kBodyZ = 6.0f;
const char kBodyMaterial[] = "DemoVertexLit";

// The trigger spans y 0.2 to 1.0: the ball passes through it on the way
// down and rests below it.
const Vector3f kTriggerPosition(0.0f, 0.6f, kBodyZ);
const float kTriggerRadius = 0.4f;
const float kTriggerHeight = 0.8f;

template <class T>
T* AddComponent(DemoDataBuild& build, const std::string& fileName, GameObject& gameObject)
{
    T* component = build.Create<T>();
    if (component == nullptr)
        return nullptr;
    AttachDemoComponent(gameObject, *component);
    build.AddObject(fileName, *component);
    return component;
}

// ---- The ground and the trigger ---------------------------------------------------------------------
void AddGroundCollider(DemoDataBuild& build, const std::string& fileName)
{
    GameObject* ground = static_cast<GameObject*>(FindDemoObjectNamed(kGameObjectClassID, "Demo Ground"));
    MeshFilter* filter = ground != nullptr ? FindComponent<MeshFilter>(*ground) : nullptr;
    if (filter == nullptr)
    {
        ErrorString("The demo level's ground is missing");
        return;
    }
    if (MeshCollider* collider = AddComponent<MeshCollider>(build, fileName, *ground))
        collider->SetSharedMesh(filter->GetSharedMeshPPtr());
}

GameObject* AddTrigger(DemoDataBuild& build, const std::string& fileName)
{
    Transform* transform = nullptr;
    GameObject* trigger = AddDemoGameObject(build, fileName, "Demo Trigger", transform);
    if (trigger == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(kTriggerPosition);
    CapsuleCollider* capsule = AddComponent<CapsuleCollider>(build, fileName, *trigger);
    if (capsule == nullptr)
        return nullptr;
    capsule->SetRadius(kTriggerRadius);
    capsule->SetHeight(kTriggerHeight);
    capsule->SetIsTrigger(true);
    return trigger;
}

// ---- The bodies ----------------------------------------------------------------------------------------
// The body's drawn mesh, which the hull's collider also cooks.
Mesh* AddBodyMesh(DemoDataBuild& build, const std::string& fileName, int index)
{
    Mesh* mesh = build.Create<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(kBodyMeshNames[index]);
    BuildBuiltinMesh(*mesh, kBodyShapes[index]);
    build.AddObject(fileName, *mesh);
    return mesh;
}

void AddBodyRenderer(DemoDataBuild& build, const std::string& fileName, GameObject& body, Mesh& mesh)
{
    MeshFilter* filter = AddComponent<MeshFilter>(build, fileName, body);
    MeshRenderer* renderer = AddComponent<MeshRenderer>(build, fileName, body);
    Material* material = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, kBodyMaterial));
    if (filter == nullptr || renderer == nullptr)
        return;
    filter->SetSharedMesh(PPtr<Mesh>(&mesh));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(material), 0);
}

void AddBodyCollider(DemoDataBuild& build, const std::string& fileName, GameObject& body, int index, Mesh& mesh)
{
    switch (index)
    {
    case 0:
        AddComponent<BoxCollider>(build, fileName, body); // the unit cube
        break;
    case 1:
        AddComponent<SphereCollider>(build, fileName, body); // radius 0.5
        break;
    default:
        if (MeshCollider* hull = AddComponent<MeshCollider>(build, fileName, body))
        {
            hull->SetConvex(true);
            hull->SetSharedMesh(PPtr<Mesh>(&mesh));
        }
        break;
    }
}
} // namespace

void AddDemoLevelPhysics(DemoDataBuild& build, const std::string& fileName, GameObject* bodies[kDemoPhysicsBodyCount],
                         GameObject*& trigger)
{
    AddGroundCollider(build, fileName);
    trigger = AddTrigger(build, fileName);
    for (int i = 0; i < kDemoPhysicsBodyCount; ++i)
    {
        bodies[i] = nullptr;
        Transform* transform = nullptr;
        GameObject* gameObject = AddDemoGameObject(build, fileName, kBodyNames[i], transform);
        Mesh* mesh = AddBodyMesh(build, fileName, i);
        if (gameObject == nullptr || mesh == nullptr)
            continue;
        Rigidbody* body = AddComponent<Rigidbody>(build, fileName, *gameObject);
        if (body == nullptr)
            continue;
        transform->SetLocalPositionWithoutNotification(Vector3f(kBodyX[i], kGroundHeight + kDropHeight, kBodyZ));
        body->SetInterpolation(Rigidbody::kNoInterpolation);
        body->SetDrag(0.0f);
        AddBodyRenderer(build, fileName, *gameObject, *mesh);
        AddBodyCollider(build, fileName, *gameObject, i, *mesh);
        bodies[i] = gameObject;
    }
}
