// "Particles": one looping system to the camera's left that emits 40
// particles a second plus a burst of 30 at the start of each cycle, each
// living 2 s under half of gravity, drawn as soft blue dots sorted back to
// front. Its count after one second (70) and in the steady state (80) shows
// the emission and the deaths; the fixed seed makes every run start the
// same particles. "Sparks": a fast stream thrown up and away to the
// camera's right that falls under gravity, drawn as orange billboards
// stretched along their motion.
#include "DataTools/DataBuilder/DemoLevelParticles.h"

#include "DataTools/DataBuilder/BuiltinParticleResources.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Shaders/Material.h"

ParticleSystem* AddDemoParticleSystem(DemoDataBuild& build, const std::string& fileName, const char* name,
                                      const Vector3f& position)
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddDemoGameObject(build, fileName, name, transform);
    ParticleSystem* system = build.Create<ParticleSystem>();
    ParticleSystemRenderer* renderer = build.Create<ParticleSystemRenderer>();
    if (gameObject == nullptr || system == nullptr || renderer == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(position);
    system->GetMainSettings().randomSeed = kDemoParticlesRandomSeed;
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.SetScalar(2.0f);
    initial.gravityModifier = 0.5f;
    EmissionModule& emission = system->GetEmissionModule();
    emission.rate.SetScalar(40.0f);
    emission.burstCountUsed = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = 30;
    AttachDemoComponent(*gameObject, *system);
    build.AddObject(fileName, *system);
    // What a system added in the editor's way gets: a renderer drawing the built-in material.
    renderer->SetMaterialCount(1);
    if (Object* material = FindDemoObjectNamed(Material::kClassID, kDefaultParticleMaterialName))
        renderer->SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    AttachDemoComponent(*gameObject, *renderer);
    build.AddObject(fileName, *renderer);
    return system;
}

ParticleSystemRenderer* DemoParticleRendererOf(ParticleSystem& system)
{
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr ? FindComponent<ParticleSystemRenderer>(*gameObject) : nullptr;
}

void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName, bool renderersEnabled)
{
    if (ParticleSystem* particles = AddDemoParticleSystem(build, fileName, "Particles", Vector3f(-3.0f, 0.0f, 6.0f)))
    {
        InitialModule& initial = particles->GetInitialModule();
        initial.startSize.SetScalar(0.6f);
        initial.startColor.maxColor = ColorRGBA8(150, 200, 255, 200);
        ParticleSystemRenderer& renderer = *DemoParticleRendererOf(*particles);
        renderer.SetSortMode(ParticleSystemRenderer::kSortByDistance);
        if (!renderersEnabled)
            renderer.SetEnabled(false);
    }
    if (ParticleSystem* sparks = AddDemoParticleSystem(build, fileName, "Sparks", Vector3f(2.5f, -1.0f, 5.0f)))
    {
        // The emitter's z axis, along which particles start, tilted 60 degrees upwards.
        GameObject& gameObject = *sparks->GetGameObjectPtr();
        FindComponent<Transform>(gameObject)
            ->SetLocalRotationWithoutNotification(EulerToQuaternion(Vector3f(-60.0f * (kPI / 180.0f), 0.0f, 0.0f)));
        InitialModule& initial = sparks->GetInitialModule();
        initial.startLifetime.SetScalar(1.0f);
        initial.startSpeed.SetScalar(6.0f);
        initial.startSize.SetScalar(0.12f);
        initial.startColor.maxColor = ColorRGBA8(255, 170, 60, 255);
        initial.gravityModifier = 1.0f;
        EmissionModule& emission = sparks->GetEmissionModule();
        emission.rate.SetScalar(50.0f);
        emission.burstCountUsed = 0;
        ParticleSystemRenderer& renderer = *DemoParticleRendererOf(*sparks);
        renderer.SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
        renderer.SetVelocityScale(0.05f);
        renderer.SetLengthScale(3.0f);
        if (!renderersEnabled)
            renderer.SetEnabled(false);
    }
}
