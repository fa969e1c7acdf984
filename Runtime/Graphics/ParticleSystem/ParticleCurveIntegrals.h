#pragma once
// The closed forms of a MinMaxCurve integrated over normalised age, for the
// procedural simulation (a particle's whole motion since its birth) and the
// analytic bounds (the range of that motion). A MinMaxCurve evaluates as
// max(t) * r + min(t) * (1 - r), so its integral is the same blend of the
// integrals of its two parts. The parts follow the curve's mode as
// MinMaxCurve::Evaluate does: a constant (mode 0, and any unknown mode) and
// the two constants of mode 3 are constant parts whatever the stored
// curves hold; modes 1 and 2 integrate the cached fits when the curve has
// them, else the general piecewise form of the curves (scalar inside).

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/PolynomialCurve.h"

class MinMaxCurveIntegral
{
public:
    enum Order : int
    {
        kOnce = 1,
        kTwice = 2,
    };

    MinMaxCurveIntegral(const MinMaxCurve& curve, Order order);

    // The integral from 0 to t of the blend by r.
    float Evaluate(float t, float r) const { return EvaluatePart(1, t) * r + EvaluatePart(0, t) * (1.0f - r); }
    // Part 0 (minimum) or 1 (maximum) integrated from 0 to t.
    float EvaluatePart(int part, float t) const;
    // The values the integral takes for t in [0, 1] and any r: both parts'
    // ranges joined (exact once integrated, sampled twice integrated).
    void GetRange(float& outMin, float& outMax) const;

private:
    struct Part
    {
        bool general;
        OptimizedPolynomialCurve fit;
        PolynomialCurve piecewise;
    };
    void BuildPart(Part& part, const AnimationCurve* curve, float constant, bool fitted,
                   const OptimizedPolynomialCurve& fit, float scalar);

    Order m_Order;
    Part m_Parts[2];
};
