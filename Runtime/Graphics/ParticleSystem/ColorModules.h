#pragma once
// The colour over lifetime and colour by speed modules: applied while
// drawing, they multiply each particle's drawn colour (a copy the renderer
// owns) by a gradient sampled at its normalised age, or at its speed mapped
// through "range", channel by channel in 8 bits: c' = (c x (g + 1)) >> 8.
// The gradient modes sample the gradients' key lists (Gradient::BuildOptimized)
// in fixed point, two channels per multiply.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/Math/Gradient.h"

class ColorModule : public OverLifetimeModule<MinMaxGradient, &kColorModuleName, &kGradientFieldName>
{
public:
    void Update(const ParticleBuffer& buffer, ColorRGBA8* color, uint32_t from, uint32_t to) const;
};

class ColorBySpeedModule
    : public BySpeedModule<MinMaxGradient, &kColorBySpeedModuleName, &kGradientFieldName, false>
{
public:
    void Update(const ParticleBuffer& buffer, ColorRGBA8* color, uint32_t from, uint32_t to) const;
};

// A key list sampled at a (clamped to [0, 1]; not-a-number is 0): the two
// entries around a blended in fixed point; a list of one entry (every key
// at one time) gives that entry's colour, an empty list opaque white.
ColorRGBA8 SampleGradientKeys(const OptimizedGradient& keys, float a);
