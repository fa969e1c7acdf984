/*
 * Registers the classes particle systems need and builds the message table once per process, then
 * gives the fixture and the scoped clock their bodies. A fixture system starts from a fixed seed,
 * a rate of 0 and no shape, and is restarted so that it plays from those settings. The clock
 * object patches two floats in its serialized time manager, reads them back and fills the manager
 * slot until it is destroyed. Its time lives in one global double, so two clocks alive together
 * would share it.
 */
#include "ParticleTestEnvironment.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/TestSupport/FunctionClock.h"
#include "Tests/TestSupport/TestEnvironment.h"

#include <cstring>

DECLARE_CLASS_ENTRY(Transform)
DECLARE_CLASS_ENTRY(TimeManager)

namespace
{
void StartParticles()
{
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_QualitySettings)
        .Add(&RegisterClass_TimeManager)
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
    // Both modules seed from the main settings, so this has to follow the line that sets
    // randomSeed to 1.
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

namespace
{
double gParticleClock = 0.0;
double ReadParticleClock() { return gParticleClock; }

void PatchFloat(ByteVector& bytes, float from, float to)
{
    // Compares at each byte offset and replaces the first match alone. Adding to i, not
    // subtracting from size(), keeps vectors shorter than a float from wrapping round.
    for (size_t i = 0; i + sizeof(float) <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &from, sizeof(float)) == 0)
        {
            std::memcpy(bytes.data() + i, &to, sizeof(float));
            return;
        }
}
} // namespace

ScopedParticleTime::ScopedParticleTime(float fixedTimestep)
{
    m_Time->Reset();
    // "Fixed Timestep" as asked, and no limit on a frame's length.
    ByteVector bytes;
    WriteObjectToVector(*m_Time, bytes);
    PatchFloat(bytes, m_Time->GetFixedDeltaTime(), fixedTimestep);
    PatchFloat(bytes, m_Time->GetMaximumTimestep(), 1e12f);
    ReadObjectFromVector(*m_Time, bytes);
    gParticleClock = 0.0;
    InstallFunctionClock(&ReadParticleClock);
    m_Time->ResetTime();
    // The first frame and the one after the reset take no real time.
    m_Time->Update();
    m_Time->Update();
    SetManagerPtrInContext(kTimeManager, m_Time.get());
}

ScopedParticleTime::~ScopedParticleTime()
{
    // The slot is emptied here because m_Time is destroyed right after this body, and the slot
    // would then point at a dead manager.
    SetManagerPtrInContext(kTimeManager, nullptr);
    InstallFunctionClock(nullptr);
}

void ScopedParticleTime::Advance(double seconds)
{
    gParticleClock += seconds;
    m_Time->Update();
}
