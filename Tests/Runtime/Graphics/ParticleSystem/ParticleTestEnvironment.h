#pragma once
// The object model with transforms, the renderers and meshes, particle
// systems and their renderers, and a fixture that makes playing systems on
// game objects of their own and runs frames of the particle update as the
// player loop does.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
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
