#pragma once
// ParticleJobs: what the render manager needs of the particle systems, which
// live above it. Their jobs may still be writing particles when the cameras
// draw, so every render first waits for them. The particle area installs
// its implementation from its module; until then the NullParticleJobs has
// nothing to wait for.
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class ParticleJobs
{
public:
    virtual ~ParticleJobs() = default;
    // Waits for the running particle jobs and finishes every playing
    // system's update; safe to call any number of times.
    virtual void SyncJobs() = 0;
};

class NullParticleJobs : public ParticleJobs
{
public:
    void SyncJobs() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullParticleJobs back.
void SetParticleJobs(ParticleJobs* jobs);
ParticleJobs& GetParticleJobs();
bool IsParticleJobsInstalled();
