#pragma once
// The per-particle loop of the modules that give a vector per axis as three
// MinMaxCurves over the particle's normalised age (the velocity and the
// force over lifetime): each axis is evaluated by its own mode, so every
// loop gives what MinMaxCurve::Evaluate gives for that axis, with the
// particle's three random fractions (x, y, z in draw order). One loop per
// kind of evaluation: three constants need neither the age nor a random
// number; three fitted curves need no key search; anything else takes the
// general evaluation.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Math/Vector3.h"

struct AxisCurves
{
    const MinMaxCurve& x;
    const MinMaxCurve& y;
    const MinMaxCurve& z;

    bool AllConstant() const
    {
        return x.minMaxState == kMinMaxScalar && y.minMaxState == kMinMaxScalar && z.minMaxState == kMinMaxScalar;
    }
    // Modes 1 and 2 with their fits, which Evaluate takes as
    // max(t) * r + min(t) * (1 - r) (mode 1 fits the maximum curve twice).
    static bool IsFitted(const MinMaxCurve& c)
    {
        return c.polyValid && (c.minMaxState == kMinMaxCurve || c.minMaxState == kMinMaxTwoCurves);
    }
    bool AllFitted() const { return IsFitted(x) && IsFitted(y) && IsFitted(z); }
    Vector3f Constants() const { return Vector3f(x.scalar, y.scalar, z.scalar); }
    Vector3f Evaluate(float t, const ThreeRandomFractions& r) const
    {
        return Vector3f(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
    }
};

inline float EvaluateFits(const MinMaxCurve& c, float t, float r)
{
    return c.polyMax.Evaluate(t) * r + c.polyMin.Evaluate(t) * (1.0f - r);
}

// apply(i, value) for every particle i of [from, to); the fractions come
// from a generator seeded with randomSeed[i] + seedOffset.
template <class Apply>
void ForEachAxisCurveValue(const AxisCurves& curves, const ParticleBuffer& p, uint32_t from, uint32_t to,
                           uint32_t seedOffset, Apply apply)
{
    const uint32_t* seeds = p.randomSeed.data();
    if (curves.AllConstant())
    {
        const Vector3f value = curves.Constants();
        for (uint32_t i = from; i < to; ++i)
            apply(i, value);
    }
    else if (curves.AllFitted())
    {
        for (uint32_t i = from; i < to; ++i)
        {
            const float t = NormalizedAge(p, i);
            const ThreeRandomFractions r = ModuleRandomFractions3(seeds[i], seedOffset);
            apply(i, Vector3f(EvaluateFits(curves.x, t, r.x), EvaluateFits(curves.y, t, r.y),
                              EvaluateFits(curves.z, t, r.z)));
        }
    }
    else
    {
        for (uint32_t i = from; i < to; ++i)
            apply(i, curves.Evaluate(NormalizedAge(p, i), ModuleRandomFractions3(seeds[i], seedOffset)));
    }
}
