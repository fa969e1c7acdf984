#pragma once
// The per-particle loop the curve modules share (size, rotation, the
// texture sheet's whole-sheet frames): a MinMaxCurve evaluated for every
// particle of a range at a parameter of the particle (its age, or its speed
// mapped onto 0..1), with the particle's own random fraction. One loop per
// curve mode, so a constant needs neither the parameter nor a random draw
// and a fitted curve no key search; every loop gives what
// MinMaxCurve::Evaluate gives.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Math/Vector3.h"

// Into [0, 1]; not-a-number counts as below.
inline float ClampToUnit(float a) { return a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f; }

// The parameter of the by-speed modules: |velocity + animatedVelocity|
// mapped by scale and offset.
struct SpeedParameter
{
    float scale, offset;
    float operator()(const ParticleBuffer& p, uint32_t i) const
    {
        return ClampToUnit(Magnitude(p.velocity[i] + p.animatedVelocity[i]) * scale + offset);
    }
};

struct AgeParameter
{
    float operator()(const ParticleBuffer& p, uint32_t i) const { return NormalizedAge(p, i); }
};

// apply(i, value) for every particle i of [from, to).
template <class Parameter, class Apply>
void ForEachCurveValue(const MinMaxCurve& curve, const ParticleBuffer& p, uint32_t from, uint32_t to,
                       uint32_t seedOffset, Parameter parameter, Apply apply)
{
    const uint32_t* seeds = p.randomSeed.data();
    if (curve.minMaxState == kMinMaxScalar)
    {
        const float value = curve.scalar;
        for (uint32_t i = from; i < to; ++i)
            apply(i, value);
    }
    else if (curve.polyValid && curve.minMaxState == kMinMaxCurve)
    {
        // Both fits are of the maximum curve: no random number.
        const OptimizedPolynomialCurve& fit = curve.polyMax;
        for (uint32_t i = from; i < to; ++i)
            apply(i, fit.Evaluate(parameter(p, i)));
    }
    else if (curve.polyValid && curve.minMaxState == kMinMaxTwoCurves)
    {
        const OptimizedPolynomialCurve& high = curve.polyMax;
        const OptimizedPolynomialCurve& low = curve.polyMin;
        for (uint32_t i = from; i < to; ++i)
        {
            const float a = parameter(p, i);
            const float r = ModuleRandomFraction(seeds[i], seedOffset);
            apply(i, high.Evaluate(a) * r + low.Evaluate(a) * (1.0f - r));
        }
    }
    else
    {
        for (uint32_t i = from; i < to; ++i)
            apply(i, curve.Evaluate(parameter(p, i), ModuleRandomFraction(seeds[i], seedOffset)));
    }
}
