#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"

#include "Runtime/Camera/ParticleJobs.h"
#include "Runtime/Filters/BatchGroupRenderer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
class ParticleSystemJobs : public ParticleJobs
{
public:
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};

ParticleSystemJobs gJobs;

// The render loops' groups of particle renderers: mesh particles draw alone.
class ParticleBatchGroupRenderer : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer& renderer) override
    {
        const ParticleSystemRenderer* particles = dynamic_cast<const ParticleSystemRenderer*>(&renderer);
        return particles != nullptr && particles->GetRenderMode() != ParticleSystemRenderer::kMesh;
    }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override
    {
        ParticleSystemRenderer::RenderMultiple(instances, count, channels);
    }
};

ParticleBatchGroupRenderer gBatchGroups;

void BeginParticles() { ParticleSystem::BeginUpdateAll(); }
void EndParticles() { ParticleSystem::EndUpdateAll(); }

void InstallParticleSystems()
{
    SetPlayerLoopHook(kHookParticlesBegin, &BeginParticles);
    SetPlayerLoopHook(kHookParticlesEnd, &EndParticles);
    SetParticleJobs(&gJobs);
    SetBatchGroupRenderer(kRendererParticleSystem, &gBatchGroups);
}

void UninstallParticleSystems()
{
    // No job may outlive the module's hooks.
    ParticleSystem::SyncJobs();
    SetPlayerLoopHook(kHookParticlesBegin, nullptr);
    SetPlayerLoopHook(kHookParticlesEnd, nullptr);
    SetParticleJobs(nullptr);
    SetBatchGroupRenderer(kRendererParticleSystem, nullptr);
}
} // namespace

const ClassEntryFunction kParticleSystemEntries[] = {&RegisterClass_ParticleSystemRenderer,
                                                     &RegisterClass_ParticleSystem};
const int kParticleSystemEntryCount = sizeof(kParticleSystemEntries) / sizeof(kParticleSystemEntries[0]);

const EngineModule kParticleSystemModule = {"ParticleSystem", kParticleSystemEntries, kParticleSystemEntryCount,
                                            &InstallParticleSystems, &UninstallParticleSystems};

bool IsParticleJobsServiceInstalled() { return IsParticleJobsInstalled(); }
