#include "ParticleTestEnvironment.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Tests/TestSupport/TestEnvironment.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
void StartParticles()
{
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_QualitySettings)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kParticleSystemEntries, kParticleSystemEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartParticles);
} // namespace

ParticleFixture::~ParticleFixture()
{
    ParticleSystem::SyncJobs();
    sweep.Sweep();
}

ParticleSystem& ParticleFixture::MakeSystem(const char* name)
{
    GameObject& gameObject = CreateGameObject(name, "ParticleSystem", nullptr);
    ParticleSystem& system = *FindComponent<ParticleSystem>(gameObject);
    system.GetMainSettings().randomSeed = 1;
    system.GetEmissionModule().rate.SetScalar(0.0f);
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().Seed(system.GetMainSettings());
    system.GetShapeModule().SeedRandom(system.GetMainSettings());
    Restart(system);
    return system;
}

void ParticleFixture::Frame(float dt)
{
    ParticleSystem::BeginUpdateAll(dt);
    ParticleSystem::EndUpdateAll();
}

void ParticleFixture::Restart(ParticleSystem& system)
{
    system.GetRuntime().stopped = true;
    system.Play();
}
