/*
 * Builds the object model that a particle system needs and then one quiet, repeatable system on
 * top of it. Registration is guarded by a static flag, so benchmarks in one process can ask for a
 * system in any order.
 */
#include "Benchmarks/Runtime/Graphics/ParticleSystem/ParticleBenchmarkSystem.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

void StartParticleBenchmark()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kParticleSystemEntries, kParticleSystemEntryCount);
    // The class entries are registered before the initialize functions are called and the message
    // table is built.
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

ParticleSystem& MakeBenchmarkParticleSystem()
{
    StartParticleBenchmark();
    GameObject& gameObject = CreateGameObject("Particles", "ParticleSystem", nullptr);
    ParticleSystem& system = *FindComponent<ParticleSystem>(gameObject);
    system.GetMainSettings().randomSeed = 5;
    // The modules are seeded from the main settings, so randomSeed has to be set first.
    system.GetInitialModule().Seed(system.GetMainSettings());
    system.GetShapeModule().SeedRandom(system.GetMainSettings());
    system.GetInitialModule().maxNumParticles = 1 << 30;
    system.GetEmissionModule().rate.SetScalar(0.0f);
    return system;
}
