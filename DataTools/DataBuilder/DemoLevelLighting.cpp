/*
 * Puts cubes and a point light into a level file, through two independent entry points: one builds
 * the lit group in front of the camera, the other a single cube behind it. Both first look up the
 * shared mesh and materials by name, so these must exist before either is called. Each object is
 * then created and posed by AddPlaced, and AddCube adds the mesh filter and renderer that make it
 * drawable. Components are set up, attached to their game object and added to the same file.
 */
#include "DataTools/DataBuilder/DemoLevelLighting.h"

#include <cstring>
#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// An active game object with its transform at position, turned by euler degrees.
GameObject* AddPlaced(DemoDataBuild& build, const std::string& file, const char* name, const Vector3f& position,
                      const Vector3f& euler, Transform*& transform)
{
    GameObject* gameObject = AddDemoGameObject(build, file, name, transform);
    if (gameObject == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(position);
    // EulerToQuaternion takes radians, so the degrees are scaled first: 40 becomes about 0.698.
    transform->SetLocalRotationWithoutNotification(EulerToQuaternion(euler * (kPI / 180.0f)));
    return gameObject;
}

// Every cube gets the same turn, 25 degrees about x and 40 about y. Mesh and material are
// referenced, so cubes given the same ones share them. Null when the game object or either
// component cannot be made.
GameObject* AddCube(DemoDataBuild& build, const std::string& file, const char* name, const Vector3f& position,
                    Mesh& mesh, Material& material)
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddPlaced(build, file, name, position, Vector3f(25.0f, 40.0f, 0.0f), transform);
    MeshFilter* filter = build.Create<MeshFilter>();
    MeshRenderer* renderer = build.Create<MeshRenderer>();
    if (gameObject == nullptr || filter == nullptr || renderer == nullptr)
        return nullptr;
    filter->SetSharedMesh(PPtr<Mesh>(&mesh));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(&material), 0);
    AttachDemoComponent(*gameObject, *filter);
    AttachDemoComponent(*gameObject, *renderer);
    build.AddObject(file, *filter);
    build.AddObject(file, *renderer);
    return gameObject;
}
} // namespace

// A missing mesh or material gives null without logging an error, unlike in AddDemoLevelLighting.
GameObject* AddDemoCubeOutOfView(DemoDataBuild& build, const std::string& levelFile)
{
    Mesh* cube = static_cast<Mesh*>(FindDemoObjectNamed(Mesh::kClassID, "Cube.fbx"));
    Material* diffuse = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, "Default-Diffuse.mat"));
    if (cube == nullptr || diffuse == nullptr)
        return nullptr;
    return AddCube(build, levelFile, "Demo Cube Behind", Vector3f(0.0f, 1.0f, -20.0f), *cube, *diffuse);
}

GameObject* AddDemoLevelLighting(DemoDataBuild& build, const std::string& levelFile)
{
    Mesh* cube = static_cast<Mesh*>(FindDemoObjectNamed(Mesh::kClassID, "Cube.fbx"));
    Material* diffuse = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, "Default-Diffuse.mat"));
    Material* glass = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, "DemoParticlesAdditive"));
    if (cube == nullptr || diffuse == nullptr || glass == nullptr)
    {
        ErrorString("The demo level's cubes need the built-in cube, the default diffuse and the additive material");
        return nullptr;
    }
    // Only the left cube is kept, for the return value; the others are not checked, so one that
    // fails does not stop the rest. The glass cube stands at z 4, one unit nearer the camera than
    // the diffuse pair at z 5.
    GameObject* left = AddCube(build, levelFile, "Demo Cube Left", Vector3f(-1.4f, 1.3f, 5.0f), *cube, *diffuse);
    AddCube(build, levelFile, "Demo Cube Right", Vector3f(1.4f, 1.3f, 5.0f), *cube, *diffuse);
    AddCube(build, levelFile, "Demo Cube Glass", Vector3f(0.0f, 1.0f, 4.0f), *cube, *glass);

    // Important, so it is drawn per pixel.
    Transform* transform = nullptr;
    GameObject* gameObject =
        AddPlaced(build, levelFile, "Demo Point Light", Vector3f(0.0f, 2.5f, 3.5f), Vector3f(0, 0, 0), transform);
    Light* light = build.Create<Light>();
    // Without a light the cubes stay in the level and the left one is still returned, so a
    // non-null result does not prove that the light exists.
    if (gameObject == nullptr || light == nullptr)
        return left;
    light->SetType(kLightPoint);
    // A warm lamp, so what it lights stands apart from the sun's pale light.
    light->SetColor(ColorRGBAf(1.0f, 0.62f, 0.3f, 1.0f));
    // Reaches all three cubes: the centres of the diffuse ones lie about 2.4 units from the light
    // (offsets 1.4, 1.2 and 1.5), that of the glass one about 1.6.
    light->SetRange(8.0f);
    light->SetRenderMode(1);
    AttachDemoComponent(*gameObject, *light);
    build.AddObject(levelFile, *light);
    return left;
}
