#pragma once
// The size over lifetime and size by speed modules: applied while drawing,
// they scale each particle's drawn size (a copy the renderer owns) by a
// curve over its normalised age, or over its speed mapped through "range".
// A negative curve value draws the particle at size 0, never mirrored.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

class SizeModule : public OverLifetimeModule<MinMaxCurve, &kSizeModuleName, &kCurveFieldName>
{
public:
    // size[i] *= max(curve(age), 0) for from <= i < to.
    void Update(const ParticleBuffer& buffer, float* size, uint32_t from, uint32_t to) const;
};

class SizeBySpeedModule : public BySpeedModule<MinMaxCurve, &kSizeBySpeedModuleName, &kCurveFieldName, false>
{
public:
    // size[i] *= max(curve(mapped speed), 0) for from <= i < to.
    void Update(const ParticleBuffer& buffer, float* size, uint32_t from, uint32_t to) const;
};
