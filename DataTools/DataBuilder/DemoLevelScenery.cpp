/*
 * Fills a level file with render settings, a tagged main camera, a directional and a point light,
 * and a set of cubes, all read from one row of a constant table. The entry function finds the
 * shared cube mesh and diffuse material first, so both must have been built before it is called.
 * Each object then takes the same path: a placed game object is made, components are attached to
 * it and stored in the file, and their values are set. If an object or component cannot be made,
 * that piece is passed over and the rest is still added.
 */
#include "DataTools/DataBuilder/DemoLevelScenery.h"

#include <cstring>
#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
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
struct Placement
{
    Vector3f position;
    Vector3f euler; // degrees
};

struct SceneryCube
{
    const char* name;
    Placement placement;
    // Edge length, used as a uniform scale. With a cube mesh of edge 1, "Tower Base" (size 2 at y
    // 0.5) spans y -0.5 to 1.5 and so stands on its floor, whose top is at -0.6 + 0.1 = -0.5.
    float size;
};

struct LevelScenery
{
    Placement camera;
    Placement sun;
    Placement lamp;
    std::vector<SceneryCube> cubes;
};

// The second level: a row of cubes turned towards the camera under the lamp;
// the third: a stepped tower seen from above and to the side.
const LevelScenery kSceneries[] = {
    {{{0.0f, 1.5f, -2.0f}, {10.0f, 0.0f, 0.0f}},
     {{0.0f, 5.0f, 0.0f}, {45.0f, 30.0f, 0.0f}},
     {{0.0f, 3.0f, 4.0f}, {0.0f, 0.0f, 0.0f}},
     {{"Row Cube Left", {{-2.4f, 0.6f, 6.0f}, {0.0f, 35.0f, 0.0f}}, 1.2f},
      {"Row Cube Middle", {{0.0f, 0.8f, 6.5f}, {20.0f, 45.0f, 10.0f}}, 1.6f},
      {"Row Cube Right", {{2.4f, 0.6f, 6.0f}, {0.0f, -35.0f, 0.0f}}, 1.2f},
      {"Row Floor", {{0.0f, -0.5f, 6.0f}, {0.0f, 0.0f, 0.0f}}, 0.0f}}},
    {{{-4.0f, 4.0f, -3.0f}, {15.0f, 30.0f, 0.0f}},
     {{0.0f, 5.0f, 0.0f}, {60.0f, -50.0f, 0.0f}},
     {{1.5f, 3.5f, 3.0f}, {0.0f, 0.0f, 0.0f}},
     {{"Tower Base", {{0.0f, 0.5f, 4.0f}, {0.0f, 10.0f, 0.0f}}, 2.0f},
      {"Tower Middle", {{0.0f, 2.0f, 4.0f}, {0.0f, 35.0f, 0.0f}}, 1.4f},
      {"Tower Top", {{0.0f, 3.1f, 4.0f}, {0.0f, 60.0f, 0.0f}}, 0.8f},
      {"Tower Floor", {{0.0f, -0.6f, 4.0f}, {0.0f, 0.0f, 0.0f}}, 0.0f}}},
};

// Returns null when the game object cannot be made; the transform is touched only after that
// check.
GameObject* AddPlaced(DemoDataBuild& build, const std::string& file, const char* name, const Placement& placement,
                      const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddDemoGameObject(build, file, name, transform);
    if (gameObject == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(placement.position);
    // The table holds degrees, the quaternion is built from radians: 45 becomes about 0.785.
    transform->SetLocalRotationWithoutNotification(EulerToQuaternion(placement.euler * (kPI / 180.0f)));
    transform->SetLocalScaleWithoutNotification(scale);
    return gameObject;
}

// Accepts a null game object and returns null for it, so callers can pass on the result of
// AddPlaced unchecked and test only the component.
template <class T>
T* AddComponent(DemoDataBuild& build, const std::string& file, GameObject* gameObject)
{
    T* component = build.Create<T>();
    if (gameObject == nullptr || component == nullptr)
        return nullptr;
    AttachDemoComponent(*gameObject, *component);
    build.AddObject(file, *component);
    return component;
}

// A size of 0 is a floor: a wide, thin slab.
void AddCube(DemoDataBuild& build, const std::string& file, const SceneryCube& cube, Mesh& mesh, Material& material)
{
    const Vector3f scale = cube.size > 0.0f ? Vector3f(cube.size, cube.size, cube.size) : Vector3f(12.0f, 0.2f, 8.0f);
    GameObject* gameObject = AddPlaced(build, file, cube.name, cube.placement, scale);
    MeshFilter* filter = AddComponent<MeshFilter>(build, file, gameObject);
    MeshRenderer* renderer = AddComponent<MeshRenderer>(build, file, gameObject);
    // Also covers a game object that could not be made, since both components are null then.
    if (filter == nullptr || renderer == nullptr)
        return;
    filter->SetSharedMesh(PPtr<Mesh>(&mesh));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(&material), 0);
}

void AddLight(DemoDataBuild& build, const std::string& file, const char* name, const Placement& placement, int type,
              const ColorRGBAf& color, float intensity)
{
    Light* light = AddComponent<Light>(build, file, AddPlaced(build, file, name, placement));
    if (light == nullptr)
        return;
    light->SetType(type);
    light->SetColor(color);
    light->SetIntensity(intensity);
    // A directional light shines the same everywhere, so only the point light needs a range. At 8
    // it reaches the cubes' centres: the lamp at (1.5, 3.5, 3) is 3.5 from "Tower Base" at (0,
    // 0.5, 4).
    if (type == kLightPoint)
    {
        light->SetRange(8.0f);
        // Important, so it is drawn per pixel.
        light->SetRenderMode(1);
    }
}
} // namespace

// The level number counts from 1 and picks row level - 1, so 1 gives the row of cubes and 2 the
// tower. Any other number, or a missing mesh or material, logs an error and adds nothing.
void AddDemoLevelScenery(DemoDataBuild& build, const std::string& levelFile, int level, Material* sky)
{
    Mesh* cube = static_cast<Mesh*>(FindDemoObjectNamed(Mesh::kClassID, "Cube.fbx"));
    Material* diffuse = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, "Default-Diffuse.mat"));
    const int count = int(sizeof(kSceneries) / sizeof(kSceneries[0]));
    if (cube == nullptr || diffuse == nullptr || level < 1 || level > count)
    {
        ErrorString("The demo level's scenery needs the built-in cube and the default diffuse material");
        return;
    }
    const LevelScenery& scenery = kSceneries[level - 1];
    if (RenderSettings* settings = build.Create<RenderSettings>())
    {
        // Without a sky the settings are still stored, with their skybox left as created.
        if (sky != nullptr)
            settings->SetSkyboxMaterial(PPtr<Material>(sky));
        build.AddObject(levelFile, *settings);
    }
    GameObject* camera = AddPlaced(build, levelFile, "Main Camera", scenery.camera);
    if (camera != nullptr)
        camera->SetTag(kMainCameraTag);
    AddComponent<Camera>(build, levelFile, camera);
    AddLight(build, levelFile, "Level Sun", scenery.sun, kLightDirectional, ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f),
             0.45f);
    AddLight(build, levelFile, "Level Lamp", scenery.lamp, kLightPoint, ColorRGBAf(1.0f, 0.62f, 0.3f, 1.0f), 1.0f);
    for (const SceneryCube& entry : scenery.cubes)
        AddCube(build, levelFile, entry, *cube, *diffuse);
}
