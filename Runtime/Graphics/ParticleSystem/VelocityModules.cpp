/*
 * Applies velocity and force curves to particles in two ways: step by step, evaluating the curves
 * at each particle's current age, and in closed form, evaluating their integrals from birth to
 * that age. Both ways use the same seed constant for a module, so a particle keeps its place
 * between the curves' extremes for life, except where the force draws new fractions each step.
 * Results are computed in the module's space and carried by one matrix into the particles' space
 * before they are added. The bounds come from the ranges of the same integrals.
 */
#include "Runtime/Graphics/ParticleSystem/VelocityModules.h"

#include "Runtime/Graphics/ParticleSystem/ParticleAxisCurves.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurveIntegrals.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleSpace.h"

// Sections: shared forms; velocity; force.

// ---- Shared forms ------------------------------------------------------------------------------
namespace
{
// The three axes' integrals of one order.
struct AxisIntegrals
{
    MinMaxCurveIntegral x, y, z;
    // The order is fixed here for all three axes, so a caller that needs both orders builds two of
    // these, as ForceModule::Integrate does.
    AxisIntegrals(const AxisCurves& curves, MinMaxCurveIntegral::Order order)
        : x(curves.x, order), y(curves.y, order), z(curves.z, order)
    {
    }
    Vector3f Evaluate(float t, const ThreeRandomFractions& r) const
    {
        // The result is in units of normalised age: the caller multiplies by the lifetime once for
        // a first integral and twice for a second.
        return Vector3f(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
    }
    // Each axis' range times scale (scale >= 0).
    MinMaxAABB Range(float scale) const
    {
        MinMaxAABB box;
        const MinMaxCurveIntegral* axes[3] = {&x, &y, &z};
        for (int axis = 0; axis < 3; ++axis)
        {
            float low, high;
            axes[axis]->GetRange(low, high);
            // A negative scale would swap low and high and turn the box inside out, hence the
            // precondition.
            box.m_Min[axis] = low * scale;
            box.m_Max[axis] = high * scale;
        }
        return box;
    }
};

// Adds what a module gives particle i, carried into the particles' space
// when the module's values are in another.
template <bool Carried>
struct AddInSpace
{
    Vector3f* target;
    Matrix4x4f moduleToParticle;
    float scale;
    void operator()(uint32_t i, const Vector3f& value) const
    {
        // The matrix is read only when Carried is true. As a template argument, the choice needs
        // no test per particle.
        target[i] += (Carried ? moduleToParticle.MultiplyVector3(value) : value) * scale;
    }
};

template <bool Carried>
struct AddUnscaled
{
    Vector3f* target;
    Matrix4x4f moduleToParticle;
    void operator()(uint32_t i, const Vector3f& value) const
    {
        target[i] += Carried ? moduleToParticle.MultiplyVector3(value) : value;
    }
};

MinMaxAABB DisplacementBounds(const AxisCurves& curves, MinMaxCurveIntegral::Order order, bool inWorldSpace,
                              const Matrix4x4f& worldFrame, float time)
{
    // The integrals run over normalised age, so the time enters once per integration: with time 5
    // the range is scaled by 5 for kOnce and by 25 for kTwice.
    const float scale = order == MinMaxCurveIntegral::kOnce ? time : time * time;
    MinMaxAABB box = AxisIntegrals(curves, order).Range(scale);
    // The range is still along the axes the curves are given in, so world-space curves need this
    // extra step.
    if (inWorldSpace)
        CarryDisplacementFromWorld(box, worldFrame);
    return box;
}
} // namespace

// ---- Velocity ---------------------------------------------------------------------------------
void VelocityModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                            ParticleBuffer& buffer, uint32_t from, uint32_t to) const
{
    Matrix4x4f M;
    const AxisCurves curves{x, y, z};
    if (GetModuleToParticleSpace(!settings.moveWithTransform, inWorldSpace, runtime.localToWorld, M))
        ForEachAxisCurveValue(curves, buffer, from, to, kVelocityModuleSeed,
                              AddUnscaled<true>{buffer.animatedVelocity.data(), M});
    else
        ForEachAxisCurveValue(curves, buffer, from, to, kVelocityModuleSeed,
                              AddUnscaled<false>{buffer.animatedVelocity.data(), M});
}

void VelocityModule::Integrate(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                               ParticleBuffer& buffer) const
{
    Matrix4x4f M;
    // Also decides whether M may be used: it is read below only when this is true.
    const bool carried = GetModuleToParticleSpace(!settings.moveWithTransform, inWorldSpace, runtime.localToWorld, M);
    const AxisIntegrals once(AxisCurves{x, y, z}, MinMaxCurveIntegral::kOnce);
    const uint32_t count = buffer.Count();
    for (uint32_t i = 0; i < count; ++i)
    {
        const ThreeRandomFractions r = ModuleRandomFractions3(buffer.randomSeed[i], kVelocityModuleSeed);
        // The integral times the lifetime gives the distance: a constant speed of 3 at age 0.5 of
        // a 4 second life gives 1.5 * 4 = 6, the same as 3 for 2 seconds.
        const Vector3f moved = once.Evaluate(NormalizedAge(buffer, i), r) * buffer.startLifetime[i];
        buffer.position[i] += carried ? M.MultiplyVector3(moved) : moved;
    }
    // This adds to animatedVelocity only, so the positions moved above are not moved a second
    // time.
    Update(settings, runtime, buffer, 0, count);
}

void VelocityModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& worldFrame, float time) const
{
    bounds = DisplacementBounds(AxisCurves{x, y, z}, MinMaxCurveIntegral::kOnce, inWorldSpace, worldFrame, time);
}

void VelocityModule::CheckConsistency()
{
    for (MinMaxCurve* curve : {&x, &y, &z})
        curve->BuildPolynomials();
}

// ---- Force --------------------------------------------------------------------------------------
void ForceModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                         ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt)
{
    Matrix4x4f M;
    const bool carried = GetModuleToParticleSpace(!settings.moveWithTransform, inWorldSpace, runtime.localToWorld, M);
    const AxisCurves curves{x, y, z};
    Vector3f* velocity = buffer.velocity.data();
    // Each draw advances the module's own generator, so the outcome depends on the order of
    // particles and calls, and this Update cannot be const.
    if (randomizePerFrame)
    {
        // Drawn anew for every particle and step, x first: the general evaluation.
        for (uint32_t i = from; i < to; ++i)
        {
            ThreeRandomFractions r;
            r.x = ParticleRandomFraction(random.Get());
            r.y = ParticleRandomFraction(random.Get());
            r.z = ParticleRandomFraction(random.Get());
            const Vector3f force = curves.Evaluate(NormalizedAge(buffer, i), r);
            velocity[i] += (carried ? M.MultiplyVector3(force) : force) * dt;
        }
        return;
    }
    if (carried)
        ForEachAxisCurveValue(curves, buffer, from, to, kForceModuleSeed, AddInSpace<true>{velocity, M, dt});
    else
        ForEachAxisCurveValue(curves, buffer, from, to, kForceModuleSeed, AddInSpace<false>{velocity, M, dt});
}

void ForceModule::Integrate(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                            ParticleBuffer& buffer) const
{
    Matrix4x4f M;
    const bool carried = GetModuleToParticleSpace(!settings.moveWithTransform, inWorldSpace, runtime.localToWorld, M);
    const AxisCurves curves{x, y, z};
    const AxisIntegrals once(curves, MinMaxCurveIntegral::kOnce);
    const AxisIntegrals twice(curves, MinMaxCurveIntegral::kTwice);
    for (uint32_t i = 0; i < buffer.Count(); ++i)
    {
        const float a = NormalizedAge(buffer, i);
        const float L = buffer.startLifetime[i];
        const ThreeRandomFractions r = ModuleRandomFractions3(buffer.randomSeed[i], kForceModuleSeed);
        // A constant force of 2 at age 0.5 of a 4 second life integrates twice to 0.25, and 0.25 *
        // 16 = 4, which is half of 2 times 2 seconds squared.
        const Vector3f moved = twice.Evaluate(a, r) * (L * L);
        // The same force integrates once to 1, and 1 * 4 = 4 is the velocity gained in those 2
        // seconds.
        const Vector3f gained = once.Evaluate(a, r) * L;
        // Only the force's own share is added; the path due to the starting velocity is not part
        // of it.
        buffer.position[i] += carried ? M.MultiplyVector3(moved) : moved;
        buffer.velocity[i] += carried ? M.MultiplyVector3(gained) : gained;
    }
}

void ForceModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& worldFrame, float time) const
{
    bounds = DisplacementBounds(AxisCurves{x, y, z}, MinMaxCurveIntegral::kTwice, inWorldSpace, worldFrame, time);
}

void ForceModule::CheckConsistency()
{
    for (MinMaxCurve* curve : {&x, &y, &z})
        curve->BuildPolynomials();
}
