#pragma once
// The object model with transforms, the renderers and meshes, particle
// systems and their renderers, and a fixture that makes playing systems on
// game objects of their own and runs frames of the particle update as the
// player loop does.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

class ParticleFixture : public ::testing::Test
{
protected:
    ~ParticleFixture() override;

    // A playing system with "randomSeed" 1, emitting nothing until told,
    // from the emitter's origin along its z axis (the shape switched off).
    ParticleSystem& MakeSystem(const char* name = "Particles");
    // Begin and end of one frame of dt seconds.
    static void Frame(float dt);
    // Play again from the start, as the settings now read.
    static void Restart(ParticleSystem& system);

    ObjectSweep sweep;
};

// A time manager in its slot while the object lives, on a clock of the
// test's own: Advance moves its current time (and the time since the level
// was loaded) on by any amount in one frame; its "Fixed Timestep" is as
// given (stored and read back, so the read's limits apply).
class ScopedParticleTime
{
public:
    explicit ScopedParticleTime(float fixedTimestep = 0.02f);
    ~ScopedParticleTime();
    ScopedParticleTime(const ScopedParticleTime&) = delete;
    ScopedParticleTime& operator=(const ScopedParticleTime&) = delete;

    void Advance(double seconds);
    TimeManager& Get() { return *m_Time; }

private:
    ScopedObjectOf<TimeManager> m_Time;
};
