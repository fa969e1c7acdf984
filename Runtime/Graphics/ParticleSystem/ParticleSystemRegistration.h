#pragma once
// The particle area's module: the ParticleSystem and ParticleSystemRenderer
// classes, the two frame hooks, the render manager's wait for the particle
// jobs and the batch renderer's groups of particle renderers; the legacy
// emitter base, its ellipsoid kind, animator, world collider and renderer,
// their frame hook and the generators a single load re-seeds.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kParticleSystemEntries[];
extern const int kParticleSystemEntryCount;
extern const EngineModule kParticleSystemModule;

bool IsParticleJobsServiceInstalled();
