/*
 * Evaluates particle parameters given as a constant, a curve or a random blend of two, and finds
 * the ranges that their values and time integrals reach. BuildPolynomials stores two fits with the
 * scale inside and sets polyValid. While that flag holds, curve evaluation and the integral ranges
 * read the fits; otherwise they use the keys or build general polynomials on the stack. The fits
 * do not follow their inputs, so a change of scalar, mode or keys needs BuildPolynomials before
 * the next read. The colour gradient caches nothing and blends in integers.
 */
#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Sections: defaults; evaluation; fits and ranges; the gradient.

// ---- Defaults -------------------------------------------------------------------------------------
namespace
{
// Clamping at both ends holds the value for times outside 0 to 1 as well.
void SetFlatCurve(AnimationCurve& curve, float value)
{
    const AnimationCurve::KeyframeType keys[2] = {{0.0f, value}, {1.0f, value}};
    curve.AssignKeys(keys, keys + 2);
    curve.SetPreInfinityInternal(kInfinityClamp);
    curve.SetPostInfinityInternal(kInfinityClamp);
}

// The two-constants mode keeps its constants as the first key of each curve. A curve without keys
// counts as 0.
float FirstKeyValue(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }

// Key values and the cubic segments' interior extrema, unscaled.
void CurveValueRange(const AnimationCurve& curve, float& outMin, float& outMax)
{
    // Inverted infinities, so that the first key replaces both.
    outMin = std::numeric_limits<float>::infinity();
    outMax = -std::numeric_limits<float>::infinity();
    const int n = curve.GetKeyCount();
    for (int i = 0; i < n; ++i)
    {
        outMin = std::min(outMin, curve.GetKey(i).value);
        outMax = std::max(outMax, curve.GetKey(i).value);
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, i, i + 1, 0.0f);
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        float roots[3];
        // An extremum lies where the slope 3ax² + 2bx + c is zero, so the cubic term passed is 0.
        // For -4x² + 4x over a segment of length 1 the root is 0.5 with value 1, although both
        // keys are 0. Roots count from the segment's start, hence the added cache.time; the ends
        // are left out because the keys cover them.
        const int count = CubicPolynomialRoots(roots, 0.0, 3.0 * cache.coeff[0], 2.0 * cache.coeff[1], cache.coeff[2]);
        for (int r = 0; r < count; ++r)
            if (roots[r] > 0.0f && roots[r] < length)
            {
                const float v = cache.Sample(cache.time + roots[r]);
                outMin = std::min(outMin, v);
                outMax = std::max(outMax, v);
            }
    }
}

void Join(float& outMin, float& outMax, float min, float max)
{
    outMin = std::min(outMin, min);
    outMax = std::max(outMax, max);
}

// On false, out is not built and the caller's range of 0 to 0 stands.
bool BuildGeneral(const AnimationCurve& curve, float scale, PolynomialCurve& out)
{
    if (!PolynomialCurve::IsRepresentable(curve))
        return false;
    out.Build(curve, scale);
    return true;
}
} // namespace

MinMaxCurve::MinMaxCurve() : scalar(1.0f), minMaxState(kMinMaxScalar), polyValid(false)
{
    SetFlatCurve(maxCurve, 1.0f);
    SetFlatCurve(minCurve, 0.0f);
    // No fits until a read or a consistency check builds them: until then the
    // curves are evaluated through the keys.
    polyMax = OptimizedPolynomialCurve{};
    polyMin = OptimizedPolynomialCurve{};
}

// ---- Evaluation ------------------------------------------------------------------------------------
float MinMaxCurve::EvaluateVaried(float t, float r) const
{
    switch (minMaxState)
    {
    case kMinMaxTwoScalars:
        // r = 1 gives the maximum, r = 0 the minimum. With 5 and 1, scalar 2 and r = 0.25: (1.25 +
        // 0.75) * 2 = 4.
        return (FirstKeyValue(maxCurve) * r + FirstKeyValue(minCurve) * (1.0f - r)) * scalar;
    case kMinMaxCurve:
    case kMinMaxTwoCurves:
        // No scalar here, since the fits contain it. With a single curve both fits come from
        // maxCurve, so the blend gives that curve's value whatever r is.
        if (polyValid)
            return polyMax.Evaluate(t) * r + polyMin.Evaluate(t) * (1.0f - r);
        {
            const float v = maxCurve.Evaluate(t) * scalar;
            if (minMaxState == kMinMaxCurve)
                return v;
            return v * r + minCurve.Evaluate(t) * scalar * (1.0f - r);
        }
    default:
        // Mode 0, and any mode a damaged file brings: the constant.
        return scalar;
    }
}

// ---- Fits and ranges ------------------------------------------------------------------------------
void MinMaxCurve::BuildPolynomials()
{
    // Outside the two-value modes polyMin is fitted to maxCurve too, which lets evaluation blend
    // without asking for the mode.
    const bool maxBuilt = polyMax.Build(maxCurve, scalar);
    const bool minBuilt = polyMin.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
    polyValid = maxBuilt && minBuilt;
}

void MinMaxCurve::GetRange(float& outMin, float& outMax) const
{
    CurveValueRange(maxCurve, outMin, outMax);
    if (UsesMinCurve())
    {
        float lo, hi;
        CurveValueRange(minCurve, lo, hi);
        Join(outMin, outMax, lo, hi);
    }
    // The scale is applied last, and a negative one turns the range round: 1 to 3 times -2 gives
    // -2 and -6, swapped to -6 and -2.
    float a = outMin * scalar, b = outMax * scalar;
    if (a > b)
        std::swap(a, b);
    outMin = a;
    outMax = b;
}

// The minimum curve matters only in the modes that use it; in the others its shape cannot make the
// answer false.
bool MinMaxCurve::CanUseGeneralPolynomial() const
{
    return PolynomialCurve::IsRepresentable(maxCurve) && (!UsesMinCurve() || PolynomialCurve::IsRepresentable(minCurve));
}

void MinMaxCurve::GetIntegralRange(float& outMin, float& outMax) const
{
    float lo[2] = {0.0f, 0.0f}, hi[2] = {0.0f, 0.0f};
    if (polyValid)
    {
        // Integrates copies, because the cached fits must keep the plain values that
        // EvaluateVaried reads.
        OptimizedPolynomialCurve fits[2] = {polyMax, polyMin};
        for (int i = 0; i < 2; ++i)
        {
            fits[i].Integrate();
            fits[i].GetIntegralRange(lo[i], hi[i]);
        }
    }
    else
    {
        PolynomialCurve fits[2];
        const AnimationCurve* curves[2] = {&maxCurve, UsesMinCurve() ? &minCurve : &maxCurve};
        for (int i = 0; i < 2; ++i)
            if (BuildGeneral(*curves[i], scalar, fits[i]))
            {
                fits[i].Integrate();
                fits[i].GetIntegralRange(lo[i], hi[i]);
            }
    }
    // A blend with r between 0 and 1 lies between the two integrals, so the lower minimum and the
    // higher maximum enclose it.
    outMin = std::min(lo[0], lo[1]);
    outMax = std::max(hi[0], hi[1]);
}

// Follows the same steps as GetIntegralRange for the second integral, as when an acceleration is
// turned into a displacement.
void MinMaxCurve::GetDoubleIntegralRange(float& outMin, float& outMax) const
{
    float lo[2] = {0.0f, 0.0f}, hi[2] = {0.0f, 0.0f};
    if (polyValid)
    {
        OptimizedPolynomialCurve fits[2] = {polyMax, polyMin};
        for (int i = 0; i < 2; ++i)
        {
            fits[i].DoubleIntegrate();
            fits[i].GetDoubleIntegralRange(lo[i], hi[i]);
        }
    }
    else
    {
        PolynomialCurve fits[2];
        const AnimationCurve* curves[2] = {&maxCurve, UsesMinCurve() ? &minCurve : &maxCurve};
        for (int i = 0; i < 2; ++i)
            if (BuildGeneral(*curves[i], scalar, fits[i]))
            {
                fits[i].DoubleIntegrate();
                fits[i].GetDoubleIntegralRange(lo[i], hi[i]);
            }
    }
    outMin = std::min(lo[0], lo[1]);
    outMax = std::max(hi[0], hi[1]);
}

// ---- The gradient -------------------------------------------------------------------------------------
MinMaxGradient::MinMaxGradient()
    : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255), minMaxState(kMinMaxGradientColor)
{
}

// Expects randomByte from 0 to 255. At 255 a rising channel stops one short (0 to 255 gives 254),
// while a falling one arrives, because the floor rounds away from a: 255 to 0 gives 0.
ColorRGBA8 BlendByRandomByte(ColorRGBA8 a, ColorRGBA8 b, int randomByte)
{
    auto channel = [randomByte](int from, int to) {
        const int diff = (to - from) * randomByte;
        // Floor division by 256, also for a falling channel.
        const int step = diff >= 0 ? diff / 256 : -((-diff + 255) / 256);
        return static_cast<uint8_t>(from + step);
    };
    return ColorRGBA8(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

// The single gradient ignores randomByte and the two colours ignore t; only two gradients use
// both.
ColorRGBA8 MinMaxGradient::EvaluateVaried(float t, int randomByte) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientGradient:
        return maxGradient.Evaluate(t);
    case kMinMaxGradientTwoColors:
        return BlendByRandomByte(minColor, maxColor, randomByte);
    case kMinMaxGradientTwoGradients:
        return BlendByRandomByte(minGradient.Evaluate(t), maxGradient.Evaluate(t), randomByte);
    default:
        return maxColor;
    }
}

// maxOut is filled in every mode, the colour modes included. Setting minOut's count to 0 clears
// what an earlier use of the list left there.
void MinMaxGradient::CollectKeyTimes(OptimizedGradient& maxOut, OptimizedGradient& minOut) const
{
    maxGradient.BuildOptimized(maxOut);
    if (minMaxState == kMinMaxGradientTwoGradients)
        minGradient.BuildOptimized(minOut);
    else
        minOut.count = 0;
}
