/*
 * Turns particles either step by step, by adding to their angular speed, or in one go, by adding a
 * closed-form integral to their rotation. The two Update methods share one loop and differ in the
 * curve's parameter, age or speed, and in the random seed. Integrate uses the same seed as the
 * age-driven Update, so a particle keeps its blend between the curve's two parts on both paths.
 */
#include "Runtime/Graphics/ParticleSystem/RotationModules.h"

#include "Runtime/Graphics/ParticleSystem/ParticleCurveIntegrals.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurveLoops.h"

namespace
{
struct AddSpeed
{
    float* rotationalSpeed;
    void operator()(uint32_t i, float v) const { rotationalSpeed[i] += v; }
};
} // namespace

void RotationModule::Update(const ParticleSystemMainSettings&, const ParticleSystemRuntime&, ParticleBuffer& buffer,
                            uint32_t from, uint32_t to) const
{
    if (!buffer.usesRotationalSpeed)
        return;
    ForEachCurveValue(value, buffer, from, to, kRotationModuleSeed, AgeParameter{},
                      AddSpeed{buffer.rotationalSpeed.data()});
}

void RotationModule::Integrate(const ParticleSystemMainSettings&, ParticleBuffer& buffer) const
{
    // The parts as Evaluate takes them in the curve's mode (the fits, or
    // the general form of the curves, or constants).
    const MinMaxCurveIntegral parts(value, MinMaxCurveIntegral::kOnce);
    for (uint32_t i = 0; i < buffer.Count(); ++i)
    {
        const float a = NormalizedAge(buffer, i);
        const float r = ModuleRandomFraction(buffer.randomSeed[i], kRotationModuleSeed);
        // The integral runs over normalized age, so the start lifetime brings it back to seconds:
        // a constant 2 at age 0.5 of a 5 second life gives 1 * 5 = 5 radians.
        buffer.rotation[i] +=
            buffer.startLifetime[i] * ((1.0f - r) * parts.EvaluatePart(0, a) + r * parts.EvaluatePart(1, a));
    }
}

void RotationBySpeedModule::Update(const ParticleSystemMainSettings&, const ParticleSystemRuntime&,
                                   ParticleBuffer& buffer, uint32_t from, uint32_t to) const
{
    if (!buffer.usesRotationalSpeed)
        return;
    SpeedParameter speed;
    GetSpeedMapping(speed.scale, speed.offset);
    ForEachCurveValue(value, buffer, from, to, kRotationBySpeedModuleSeed, speed,
                      AddSpeed{buffer.rotationalSpeed.data()});
}
