/*
 * Slows the particles [from, to) that move faster than a limit, which is worked out for each from
 * its normalised age and random seed. Update takes one of two paths: each axis against its own
 * curve, or the whole speed against the magnitude curve, whose kind is chosen once before the loop
 * and passed in as a functor. Both paths limit the sum of velocity and animatedVelocity, then take
 * animatedVelocity off again before storing.
 */
#include "Runtime/Graphics/ParticleSystem/ClampVelocityModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/ParticleSystem/ParticleAxisCurves.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleSpace.h"

// Sections: the speed; each axis; consistency.

namespace
{
const float kSmallestSpeed = 1e-5f;

// The limit of the speed for particle i, by the magnitude curve's kind.
struct ConstantLimit
{
    float value;
    float operator()(const ParticleBuffer&, uint32_t) const { return value; }
};

// Only for curves that pass AxisCurves::IsFitted, which Update tests first. It refers to the
// module's curve, so it must not outlive the Update call.
struct FittedLimit
{
    const MinMaxCurve& curve;
    float operator()(const ParticleBuffer& p, uint32_t i) const
    {
        return EvaluateFits(curve, NormalizedAge(p, i), ModuleRandomFraction(p.randomSeed[i], kClampVelocityModuleSeed));
    }
};

struct CurveLimit
{
    const MinMaxCurve& curve;
    float operator()(const ParticleBuffer& p, uint32_t i) const
    {
        return curve.Evaluate(NormalizedAge(p, i), ModuleRandomFraction(p.randomSeed[i], kClampVelocityModuleSeed));
    }
};

// Limit expects a value of at least 0, so the sign comes off first and goes back on after: c = -5
// with limit 2 and dampen 0.5 gives 1 + 2.5 = 3.5, returned as -3.5.
float LimitKeepingSign(float c, float limit, float dampen)
{
    const float a = ClampVelocityModule::Limit(std::fabs(c), limit, dampen);
    return c < 0.0f ? -a : a;
}
} // namespace

void ClampVelocityModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                                 ParticleBuffer& buffer, uint32_t from, uint32_t to) const
{
    if (separateAxis)
        LimitAxes(settings, runtime, buffer, from, to);
    else if (magnitude.minMaxState == kMinMaxScalar)
        LimitSpeeds(buffer, from, to, ConstantLimit{magnitude.scalar});
    else if (AxisCurves::IsFitted(magnitude))
        LimitSpeeds(buffer, from, to, FittedLimit{magnitude});
    else
        LimitSpeeds(buffer, from, to, CurveLimit{magnitude});
}

// ---- The speed ------------------------------------------------------------------------------------
// Measured in the particles' space whatever "inWorldSpace" says; a whole
// speed of 1e-5 or less has no direction and becomes 0.
template <class LimitOf>
void ClampVelocityModule::LimitSpeeds(ParticleBuffer& buffer, uint32_t from, uint32_t to, LimitOf limitOf) const
{
    Vector3f* velocity = buffer.velocity.data();
    const Vector3f* animated = buffer.animatedVelocity.data();
    for (uint32_t i = from; i < to; ++i)
    {
        const Vector3f total = velocity[i] + animated[i];
        const float speed = Magnitude(total);
        const Vector3f direction = speed > kSmallestSpeed ? total / speed : Vector3f(0.0f, 0.0f, 0.0f);
        // A total of (3, 4, 0) has speed 5; with limit 2 and dampen 1 it becomes (1.2, 1.6, 0).
        // With a zero direction velocity becomes -animated, which brings the sum to 0.
        velocity[i] = direction * Limit(speed, limitOf(buffer, i), dampen) - animated[i];
    }
}

// ---- Each axis ------------------------------------------------------------------------------------
void ClampVelocityModule::LimitAxes(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                                    ParticleBuffer& buffer, uint32_t from, uint32_t to) const
{
    Matrix4x4f limitsToParticles, particlesToLimits;
    const bool carried = GetSpaceTransforms(!settings.moveWithTransform, inWorldSpace, runtime.localToWorld,
                                            limitsToParticles, particlesToLimits);
    for (uint32_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(buffer, i);
        const ThreeRandomFractions r = ModuleRandomFractions3(buffer.randomSeed[i], kClampVelocityModuleSeed);
        Vector3f total = buffer.velocity[i] + buffer.animatedVelocity[i];
        // The limits' axes can differ from the particles' axes, so the total must be in the
        // limits' space before its components are compared.
        if (carried)
            total = particlesToLimits.MultiplyVector3(total);
        Vector3f limited(LimitKeepingSign(total.x, x.Evaluate(t, r.x), dampen),
                         LimitKeepingSign(total.y, y.Evaluate(t, r.y), dampen),
                         LimitKeepingSign(total.z, z.Evaluate(t, r.z), dampen));
        if (carried)
            limited = limitsToParticles.MultiplyVector3(limited);
        buffer.velocity[i] = limited - buffer.animatedVelocity[i];
    }
}

// ---- Consistency ----------------------------------------------------------------------------------
void ClampVelocityModule::CheckConsistency()
{
    // A dampen above 1 would overshoot in Limit: speed 10, limit 2 and dampen 1.5 give 3 - 5 = -2,
    // turning the particle around.
    dampen = ClampParameter(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        curve->SetScalar(std::max(curve->scalar, 0.0f));
}
