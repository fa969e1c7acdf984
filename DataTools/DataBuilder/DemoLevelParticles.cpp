// "Particles": one looping system to the camera's left that emits 40
// particles a second plus a burst of 30 at the start of each cycle, each
// living 2 s under half of gravity. Its count after one second (70) and in
// the steady state (80) shows the emission and the deaths; the fixed seed
// makes every run start the same particles.
#include "DataTools/DataBuilder/DemoLevelParticles.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/Transform/Transform.h"

ParticleSystem* AddDemoParticleSystem(DemoDataBuild& build, const std::string& fileName, const char* name,
                                      const Vector3f& position)
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddDemoGameObject(build, fileName, name, transform);
    ParticleSystem* system = build.Create<ParticleSystem>();
    if (gameObject == nullptr || system == nullptr)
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
    return system;
}

void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName)
{
    AddDemoParticleSystem(build, fileName, "Particles", Vector3f(-3.0f, 0.0f, 6.0f));
}
