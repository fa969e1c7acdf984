/*
 * Keeps the one installed ParticleJobs in a slot that these three functions set, read and query.
 */
#include "Runtime/Camera/ParticleJobs.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<ParticleJobs, NullParticleJobs> gParticleJobs;
}

void SetParticleJobs(ParticleJobs* jobs) { gParticleJobs.Set(jobs); }
ParticleJobs& GetParticleJobs() { return gParticleJobs.Get(); }
bool IsParticleJobsInstalled() { return gParticleJobs.IsInstalled(); }
