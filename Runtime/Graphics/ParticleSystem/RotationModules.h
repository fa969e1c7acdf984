#pragma once
// The rotation over lifetime and rotation by speed modules: simulation
// modules that add an angular speed (radians per second) to each particle's
// rotationalSpeed, which the initial module resets every step and the
// step's integration adds to its rotation. RotationModule runs first after
// the initial module in a step, RotationBySpeedModule last of the
// velocity-side modules, so it sees the step's final velocities. Both do
// nothing while the buffer has no rotationalSpeed array.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

class RotationModule : public OverLifetimeModule<MinMaxCurve, &kRotationModuleName, &kCurveFieldName>
{
public:
    // rotationalSpeed[i] += curve(age) for from <= i < to.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to) const;
    // The procedural path: adds to every particle's rotation what the curve
    // turned it through since its birth (the curve's integral over its age,
    // times its start lifetime). The procedural rule admits only curves a
    // polynomial form holds.
    void Integrate(const ParticleSystemMainSettings& settings, ParticleBuffer& buffer) const;
};

class RotationBySpeedModule
    : public BySpeedModule<MinMaxCurve, &kRotationBySpeedModuleName, &kCurveFieldName, true>
{
public:
    // rotationalSpeed[i] += curve(mapped speed) for from <= i < to.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to) const;
};
