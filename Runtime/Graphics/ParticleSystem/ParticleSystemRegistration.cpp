#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"

#include "Runtime/Camera/ParticleJobs.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
class ParticleSystemJobs : public ParticleJobs
{
public:
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};

ParticleSystemJobs gJobs;

void BeginParticles() { ParticleSystem::BeginUpdateAll(); }
void EndParticles() { ParticleSystem::EndUpdateAll(); }

void InstallParticleSystems()
{
    SetPlayerLoopHook(kHookParticlesBegin, &BeginParticles);
    SetPlayerLoopHook(kHookParticlesEnd, &EndParticles);
    SetParticleJobs(&gJobs);
}

void UninstallParticleSystems()
{
    // No job may outlive the module's hooks.
    ParticleSystem::SyncJobs();
    SetPlayerLoopHook(kHookParticlesBegin, nullptr);
    SetPlayerLoopHook(kHookParticlesEnd, nullptr);
    SetParticleJobs(nullptr);
}
} // namespace

const ClassEntryFunction kParticleSystemEntries[] = {&RegisterClass_ParticleSystem};
const int kParticleSystemEntryCount = sizeof(kParticleSystemEntries) / sizeof(kParticleSystemEntries[0]);

const EngineModule kParticleSystemModule = {"ParticleSystem", kParticleSystemEntries, kParticleSystemEntryCount,
                                            &InstallParticleSystems, &UninstallParticleSystems};

bool IsParticleJobsServiceInstalled() { return IsParticleJobsInstalled(); }
