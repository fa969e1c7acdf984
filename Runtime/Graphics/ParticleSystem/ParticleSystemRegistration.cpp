/*
 * Connects the particle code to the engine through one module descriptor, which carries the class
 * registration functions and a pair of install and uninstall functions. Installing fills six slots
 * with plain functions and static objects from here, and uninstalling sets the same six back to
 * null. In between, the begin hook starts each frame's particle jobs, the end hook retires
 * finished systems, and the job service lets other code wait for the jobs.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"

#include "Runtime/Camera/ParticleJobs.h"
#include "Runtime/Filters/BatchGroupRenderer.h"
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRenderer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
// Forwards to a static function and holds no state, so one shared object serves every caller.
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
        // The cast gives null for a renderer of another type, which then stays out of the groups.
        const ParticleSystemRenderer* particles = dynamic_cast<const ParticleSystemRenderer*>(&renderer);
        return particles != nullptr && particles->GetRenderMode() != ParticleSystemRenderer::kMesh;
    }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override
    {
        ParticleSystemRenderer::RenderMultiple(instances, count, channels);
    }
};

ParticleBatchGroupRenderer gBatchGroups;

// The legacy emitters' and animators' generators, re-seeded by a single load.
LegacyParticleGenerators gLegacyGenerators;

// BeginUpdateAll is overloaded: this wrapper picks the form without arguments, which uses the time
// manager's delta time.
void BeginParticles() { ParticleSystem::BeginUpdateAll(); }
void EndParticles() { ParticleSystem::EndUpdateAll(); }

void InstallParticleSystems()
{
    SetPlayerLoopHook(kHookParticlesBegin, &BeginParticles);
    SetPlayerLoopHook(kHookParticlesEnd, &EndParticles);
    SetPlayerLoopHook(kHookLegacyParticles, &ParticleEmitter::UpdateAll);
    // The objects passed by address here and below are static, so they outlive this call.
    SetParticleJobs(&gJobs);
    SetBatchGroupRenderer(kRendererParticleSystem, &gBatchGroups);
    SetLevelRandomGenerators(&gLegacyGenerators);
}

void UninstallParticleSystems()
{
    // No job may outlive the module's hooks.
    ParticleSystem::SyncJobs();
    // A slot added to the install function needs its reset here too, after the wait above.
    SetPlayerLoopHook(kHookParticlesBegin, nullptr);
    SetPlayerLoopHook(kHookParticlesEnd, nullptr);
    SetPlayerLoopHook(kHookLegacyParticles, nullptr);
    SetParticleJobs(nullptr);
    SetBatchGroupRenderer(kRendererParticleSystem, nullptr);
    SetLevelRandomGenerators(nullptr);
}
} // namespace

const ClassEntryFunction kParticleSystemEntries[] = {
    &RegisterClass_ParticleSystemRenderer, &RegisterClass_ParticleSystem,
    // The legacy emitter base, and the player's own legacy components after it.
    &RegisterClass_ParticleEmitter, &RegisterClass_EllipsoidParticleEmitter, &RegisterClass_ParticleAnimator,
    &RegisterClass_WorldParticleCollider, &RegisterClass_ParticleRenderer};
// Follows the array by itself: the seven entries above give 7.
const int kParticleSystemEntryCount = sizeof(kParticleSystemEntries) / sizeof(kParticleSystemEntries[0]);

const EngineModule kParticleSystemModule = {"ParticleSystem", kParticleSystemEntries, kParticleSystemEntryCount,
                                            &InstallParticleSystems, &UninstallParticleSystems};

bool IsParticleJobsServiceInstalled() { return IsParticleJobsInstalled(); }
