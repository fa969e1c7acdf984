/*
 * Builds the once or twice integrated form of a MinMaxCurve's minimum and maximum parts, then
 * evaluates them or gives their range. The constructor picks the source of each part by the
 * curve's mode, and BuildPart stores it either as a two-segment fit or as a general piecewise
 * curve. The order is fixed at construction, because the stored coefficients are already
 * integrated and must be read back by the matching evaluation.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleCurveIntegrals.h"

#include <algorithm>

namespace
{
float FirstKeyOfPart(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }

// The fit of a constant: both segments hold value alone.
OptimizedPolynomialCurve ConstantFit(float value)
{
    // With the same value in both segments the split time does not affect the result. A constant 3
    // integrates to 3t, and twice to 1.5t².
    OptimizedPolynomialCurve fit{};
    fit.splitTime = 1.0f;
    fit.segment[0][3] = fit.segment[1][3] = value;
    return fit;
}
} // namespace

MinMaxCurveIntegral::MinMaxCurveIntegral(const MinMaxCurve& curve, Order order) : m_Order(order)
{
    switch (curve.minMaxState)
    {
    case kMinMaxTwoScalars:
        // A first key of 0.5 with a scalar of 4 gives the constant 2; a curve without keys gives
        // 0. The fit passed along is ignored when the curve pointer is null.
        BuildPart(m_Parts[0], nullptr, FirstKeyOfPart(curve.minCurve) * curve.scalar, false, curve.polyMin, 0.0f);
        BuildPart(m_Parts[1], nullptr, FirstKeyOfPart(curve.maxCurve) * curve.scalar, false, curve.polyMax, 0.0f);
        break;
    case kMinMaxCurve:
    case kMinMaxTwoCurves:
    {
        // In the single-curve mode both parts come from the maximum curve, so the blend gives the
        // same result for every r.
        const AnimationCurve& low = curve.minMaxState == kMinMaxTwoCurves ? curve.minCurve : curve.maxCurve;
        BuildPart(m_Parts[0], &low, 0.0f, curve.polyValid, curve.polyMin, curve.scalar);
        BuildPart(m_Parts[1], &curve.maxCurve, 0.0f, curve.polyValid, curve.polyMax, curve.scalar);
        break;
    }
    default:
        BuildPart(m_Parts[0], nullptr, curve.scalar, false, curve.polyMin, 0.0f);
        BuildPart(m_Parts[1], nullptr, curve.scalar, false, curve.polyMax, 0.0f);
        break;
    }
}

void MinMaxCurveIntegral::BuildPart(Part& part, const AnimationCurve* curve, float constant, bool fitted,
                                    const OptimizedPolynomialCurve& fit, float scalar)
{
    // Only the member chosen here is filled, so readers must test general before touching fit or
    // piecewise.
    part.general = curve != nullptr && !fitted;
    if (part.general)
    {
        // A curve of more segments than the form holds keeps its first
        // eight (IsProcedural admits none such; the bounds take what there is).
        part.piecewise.Build(*curve, scalar);
        if (m_Order == kOnce)
            part.piecewise.Integrate();
        else
            part.piecewise.DoubleIntegrate();
        return;
    }
    // The fit is copied before it is integrated, which leaves the one cached in the MinMaxCurve
    // unchanged. The scalar is not applied on this path.
    part.fit = curve != nullptr ? fit : ConstantFit(constant);
    if (m_Order == kOnce)
        part.fit.Integrate();
    else
        part.fit.DoubleIntegrate();
}

float MinMaxCurveIntegral::EvaluatePart(int index, float t) const
{
    const Part& part = m_Parts[index];
    if (m_Order == kOnce)
        return part.general ? part.piecewise.EvaluateIntegral(t) : part.fit.EvaluateIntegral(t);
    return part.general ? part.piecewise.EvaluateDoubleIntegral(t) : part.fit.EvaluateDoubleIntegral(t);
}

void MinMaxCurveIntegral::GetRange(float& outMin, float& outMax) const
{
    // An integral from 0 is 0 at t = 0, so the range must contain 0. Constants -1 and 3 integrated
    // once give [-1, 0] and [0, 3], joined to [-1, 3].
    outMin = outMax = 0.0f;
    for (const Part& part : m_Parts)
    {
        float low = 0.0f, high = 0.0f;
        if (m_Order == kOnce)
        {
            if (part.general)
                part.piecewise.GetIntegralRange(low, high);
            else
                part.fit.GetIntegralRange(low, high);
        }
        else if (part.general)
            part.piecewise.GetDoubleIntegralRange(low, high);
        else
            part.fit.GetDoubleIntegralRange(low, high);
        outMin = std::min(outMin, low);
        outMax = std::max(outMax, high);
    }
}
