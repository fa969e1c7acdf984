// "Legacy": a legacy emitter a little above "Demo Ground", in front of the
// camera, throwing a fountain of small billboards up from a flat ellipsoid
// that fall back under the animator's pull, damped, fading from gold
// through orange, red and violet to a clear blue over their life of 1.2 to
// 2 s, and bounce off the ground at half their speed, telling both game
// objects of every hit. Its script switches the emission off at frame 60
// (DemoScripts/DemoLegacyParticles.cs).
#include "DataTools/DataBuilder/DemoLevelLegacyParticles.h"

#include "DataTools/DataBuilder/BuiltinParticleResources.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRenderer.h"
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"

const char* const kDemoLegacyParticlesName = "Legacy";

GameObject* AddDemoLegacyParticles(DemoDataBuild& build, const std::string& fileName, bool rendererEnabled)
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddDemoGameObject(build, fileName, kDemoLegacyParticlesName, transform);
    EllipsoidParticleEmitter* emitter = build.Create<EllipsoidParticleEmitter>();
    ParticleAnimator* animator = build.Create<ParticleAnimator>();
    ParticleRenderer* renderer = build.Create<ParticleRenderer>();
    WorldParticleCollider* collider = build.Create<WorldParticleCollider>();
    if (gameObject == nullptr || emitter == nullptr || animator == nullptr || renderer == nullptr ||
        collider == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(Vector3f(0.2f, -0.25f, 2.6f));

    emitter->SetUseWorldSpace(true);
    emitter->SetEllipsoid(Vector3f(0.15f, 0.03f, 0.15f));
    emitter->SetEmission(40.0f, 50.0f);
    emitter->SetMinEnergy(1.2f);
    emitter->SetMaxEnergy(2.0f);
    emitter->SetMinSize(0.12f);
    emitter->SetMaxSize(0.2f);
    emitter->SetWorldVelocity(Vector3f(0.0f, 1.8f, 0.0f));
    emitter->SetRndVelocity(Vector3f(0.7f, 0.4f, 0.5f));
    emitter->SetEmitterVelocityScale(0.0f);

    animator->force = Vector3f(0.0f, -5.0f, 0.0f);
    animator->damping = 0.7f;
    animator->doesAnimateColor = true;
    animator->colorAnimation[0] = ColorRGBA8(255, 230, 120, 255);
    animator->colorAnimation[1] = ColorRGBA8(255, 150, 40, 255);
    animator->colorAnimation[2] = ColorRGBA8(230, 60, 40, 240);
    animator->colorAnimation[3] = ColorRGBA8(160, 50, 200, 200);
    animator->colorAnimation[4] = ColorRGBA8(40, 60, 220, 60);

    collider->bounceFactor = 0.5f;
    collider->minKillVelocity = 0.1f;
    collider->sendCollisionMessage = true;

    renderer->SetMaterialCount(1);
    if (Object* material = FindDemoObjectNamed(Material::kClassID, kDefaultParticleMaterialName))
        renderer->SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    renderer->SetEnabled(rendererEnabled);

    Component* components[] = {emitter, animator, renderer, collider};
    for (Component* component : components)
    {
        AttachDemoComponent(*gameObject, *component);
        build.AddObject(fileName, *component);
    }
    return gameObject;
}
