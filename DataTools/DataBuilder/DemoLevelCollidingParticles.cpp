// The first level's particles that meet surfaces. "Debris": small cubes
// drawn with the built-in "Cube.fbx" and "Default-Diffuse.mat", thrown up
// from the left of the centre, spinning, falling under gravity and
// bouncing off the physics world (the ground's mesh collider, the bodies)
// at half their speed into it and slowed at every contact until they rest,
// every particle raycast every frame. "Fountain": a thin blue jet rising in front of the cubes, right of the centre, whose
// drops die where they meet the world (medium quality: a share of the
// frame's raycast budget and the plane cache), each leaving a "Splash" of
// 8 drops along its rebound. The planes "Sparks" bounce off: "Sparks
// Floor" just above the ground and "Sparks Wall" behind the sparks, facing
// the camera.
#include "DataTools/DataBuilder/DemoLevelCollidingParticles.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const float kDegrees = kPI / 180.0f;

void SetBurst(EmissionModule& emission, float rate, uint16_t burst)
{
    emission.rate.SetScalar(rate);
    emission.burstCountUsed = burst > 0 ? 1 : 0;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = burst;
}

Transform* AddPlane(DemoDataBuild& build, const std::string& fileName, const char* name, const Vector3f& position,
                    const Quaternionf& rotation)
{
    Transform* transform = nullptr;
    if (AddDemoGameObject(build, fileName, name, transform) == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(position);
    transform->SetLocalRotationWithoutNotification(rotation);
    return transform;
}
} // namespace

ParticleSystem* AddDemoDebris(DemoDataBuild& build, const std::string& fileName)
{
    ParticleSystem* debris = AddDemoParticleSystem(build, fileName, "Debris", Vector3f(-1.9f, 0.2f, 4.5f));
    if (debris == nullptr)
        return nullptr;
    TiltDemoEmitterUp(*debris, 90.0f);
    debris->GetMainSettings().moveWithTransform = false;
    SetDemoParticleStart(*debris, {5.0f, 2.5f, 0.15f, ColorRGBA8(230, 200, 160, 255), 1.0f});
    SetBurst(debris->GetEmissionModule(), 5.0f, 4);
    ShapeModule& shape = debris->GetShapeModule();
    shape.angle = 20.0f;
    shape.radius = 0.1f;
    RotationModule& spin = debris->GetRotationModule();
    spin.enabled = true;
    spin.value.SetScalar(3.0f);
    CollisionModule& collision = debris->GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.quality = 0;
    collision.bounce = 0.5f;
    // Slowed at every contact, the pieces come to rest on the ground.
    collision.dampen = 0.3f;
    ParticleSystemRenderer& renderer = *DemoParticleRendererOf(*debris);
    renderer.SetRenderMode(ParticleSystemRenderer::kMesh);
    if (Object* cube = FindDemoObjectNamed(Mesh::kClassID, "Cube.fbx"))
        renderer.SetMesh(0, PPtr<Mesh>(cube->GetInstanceID()));
    if (Object* diffuse = FindDemoObjectNamed(Material::kClassID, "Default-Diffuse.mat"))
        renderer.SetMaterial(PPtr<Material>(diffuse->GetInstanceID()), 0);
    return debris;
}

void AddDemoFountain(DemoDataBuild& build, const std::string& fileName, ParticleSystem*& fountain,
                     ParticleSystem*& splash)
{
    fountain = AddDemoParticleSystem(build, fileName, "Fountain", Vector3f(1.1f, -0.95f, 3.2f));
    splash = AddDemoParticleSystem(build, fileName, "Splash", Vector3f(1.1f, -0.95f, 3.2f));
    if (fountain == nullptr || splash == nullptr)
        return;
    TiltDemoEmitterUp(*fountain, 90.0f);
    SetDemoParticleStart(*fountain, {3.0f, 3.5f, 0.12f, ColorRGBA8(110, 180, 255, 230), 1.0f});
    SetBurst(fountain->GetEmissionModule(), 25.0f, 0);
    ShapeModule& nozzle = fountain->GetShapeModule();
    nozzle.angle = 12.0f;
    nozzle.radius = 0.05f;
    CollisionModule& collision = fountain->GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.quality = 1;
    collision.bounce = 0.4f;
    // A drop ends where it lands.
    collision.energyLossOnCollision = 1.0f;
    SubModule& sub = fountain->GetSubModule();
    sub.enabled = true;
    sub.subEmitterDeath = PPtr<ParticleSystem>(splash->GetInstanceID());

    splash->GetMainSettings().moveWithTransform = false;
    SetDemoParticleStart(*splash, {0.6f, 1.8f, 0.08f, ColorRGBA8(180, 225, 255, 255), 1.0f});
    SetBurst(splash->GetEmissionModule(), 0.0f, 8);
    splash->GetShapeModule().angle = 50.0f;
    splash->GetShapeModule().radius = 0.02f;
}

void AddDemoSparkPlanes(DemoDataBuild& build, const std::string& fileName, ParticleSystem& sparks)
{
    Transform* floor = AddPlane(build, fileName, "Sparks Floor", Vector3f(2.5f, -0.99f, 5.0f), Quaternionf::identity());
    // Its up axis turned towards the camera.
    Transform* wall = AddPlane(build, fileName, "Sparks Wall", Vector3f(2.5f, 0.0f, 6.3f),
                               EulerToQuaternion(Vector3f(-90.0f * kDegrees, 0.0f, 0.0f)));
    CollisionModule& collision = sparks.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kPlanes;
    collision.bounce = 0.6f;
    collision.dampen = 0.2f;
    if (floor != nullptr)
        collision.planes[0] = PPtr<Transform>(floor);
    if (wall != nullptr)
        collision.planes[1] = PPtr<Transform>(wall);
}
