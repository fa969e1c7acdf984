#pragma once
// The particle area's module: the ParticleSystem class, the two frame hooks
// and the render manager's wait for the particle jobs.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kParticleSystemEntries[];
extern const int kParticleSystemEntryCount;
extern const EngineModule kParticleSystemModule;

bool IsParticleJobsServiceInstalled();
