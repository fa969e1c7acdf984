/*
 * Turns a keyed animation curve over times 0 to 1 into cubic pieces whose first or second integral
 * is evaluated in closed form. One class uses two pieces and refuses curves that do not fit; the
 * other takes more pieces and stores the integral accumulated before each. Both need the same
 * order: Build, then one of Integrate or DoubleIntegrate, then the matching evaluation or range
 * call. The integrate step overwrites the coefficients, so a second call would divide them again.
 * Coefficients run from the highest power down, in time measured from the piece's start.
 */
#include "Runtime/Graphics/ParticleSystem/PolynomialCurve.h"

#include <algorithm>
#include <cmath>

// Sections: the cubic solver; shared segment helpers; the two-segment fit;
// the general form.

// ---- The cubic solver ---------------------------------------------------------------------------
int CubicPolynomialRoots(float roots[3], double k3, double k2, double k1, double k0)
{
    // Finds the real roots of k3*x^3 + k2*x^2 + k1*x + k0 and returns how many were written,
    // unsorted and possibly with repeats. A leading coefficient near zero falls through to the
    // quadratic or linear case, since dividing by it would blow up.
    if (std::fabs(k3) >= 0.0001)
    {
        const double p = k2 / k3, q = k1 / k3, r = k0 / k3;
        const double m = p / 3.0;
        // Substituting x = y - m removes the square term and leaves y^3 + 3Py + 2Q = 0. The sign
        // of P^3 + Q^2 then selects the cube root or the cosine solution.
        const double P = q / 3.0 - m * m;
        const double Q = m * m * m - m * q / 2.0 + r / 2.0;
        const double disc = P * P * P + Q * Q;
        double x0;
        if (disc >= 0.0)
        {
            const double u = std::sqrt(disc) - Q;
            const double w = std::cbrt(u);
            // A zero cube root leaves P/w undefined; then P is 0 as well and x0 = -m.
            x0 = w != 0.0 ? w - m - P / w : -m;
        }
        else
        {
            // A negative disc forces P below zero, so s is positive. The clamp keeps rounding from
            // pushing the acos argument out of its domain. For x^3 - x, P = -1/3 and Q = 0, so phi
            // is pi/2 and x0 = 1.1547 * cos(pi/6) = 1.
            const double s = std::sqrt(-P * P * P);
            const double phi = std::acos(std::clamp(-Q / s, -1.0, 1.0));
            const double c = std::cbrt(s);
            x0 = (c - P / c) * std::cos(phi / 3.0) - m;
        }
        roots[0] = static_cast<float>(x0);
        // Dividing the cubic by (x - x0) leaves k3*x^2 + E*x + F, which holds the other two roots.
        // For x^3 - x, E = 1 and F = 0 give 0 and -1.
        const double E = k3 * x0 + k2;
        const double F = k3 * x0 * x0 + k2 * x0 + k1;
        const double d = E * E - 4.0 * k3 * F;
        if (d < 0.0)
            return 1;
        const double sq = std::sqrt(d);
        roots[1] = static_cast<float>((sq - E) / (2.0 * k3));
        roots[2] = static_cast<float>((-sq - E) / (2.0 * k3));
        return 3;
    }
    if (std::fabs(k2) < 0.00001)
    {
        if (std::fabs(k1) > 0.00001)
        {
            roots[0] = static_cast<float>(-k0 / k1);
            return 1;
        }
        // A constant has no isolated roots, so even the all-zero polynomial reports none.
        return 0;
    }
    const double d = k1 * k1 - 4.0 * k2 * k0;
    if (d < 0.0)
        return 0;
    const double sq = std::sqrt(d);
    roots[0] = static_cast<float>((sq - k1) / (2.0 * k2));
    roots[1] = static_cast<float>((-sq - k1) / (2.0 * k2));
    return 2;
}

// ---- Shared segment helpers ----------------------------------------------------------------------
namespace
{
void ZeroSegment(float* k) { k[0] = k[1] = k[2] = k[3] = 0.0f; }

void CubicOfKeys(const AnimationCurve& curve, int lhs, float* k)
{
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, lhs, lhs + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        k[i] = cache.coeff[i];
}

void ScaleSegment(float* k, float scale)
{
    for (int i = 0; i < 4; ++i)
        k[i] *= scale;
}

// The first integral's value at x, with integrated coefficients.
float SegmentIntegral(const float* k, float x) { return x * (((k[0] * x + k[1]) * x + k[2]) * x + k[3]); }
// The second integral's value at x, with double-integrated coefficients.
float SegmentDoubleIntegral(const float* k, float x) { return x * x * (((k[0] * x + k[1]) * x + k[2]) * x + k[3]); }

void ToIntegral(float* k)
{
    // k[3] stays as it is, because SegmentIntegral supplies the extra factor x.
    k[0] /= 4.0f;
    k[1] /= 3.0f;
    k[2] /= 2.0f;
}

void ToDoubleIntegral(float* k)
{
    // The divisors are 4*5, 3*4, 2*3 and 1*2, one pair for each power integrated twice.
    k[0] /= 20.0f;
    k[1] /= 12.0f;
    k[2] /= 6.0f;
    k[3] /= 2.0f;
}

// Extremes of an integral: the roots of its derivative inside [start, end)
// and the end itself, evaluated through the whole curve's integral.
template <class Curve>
void IntegralExtremes(const Curve& curve, const float* k, float start, float end, float& outMin, float& outMax)
{
    float roots[3];
    // k is already integrated, so the factors 4, 3 and 2 recover the curve itself, whose zeros are
    // the integral's turning points. The roots are relative to start. The start value is not
    // tested here: callers seed the range with 0, and the previous segment's end covers later
    // starts.
    const int count = CubicPolynomialRoots(roots, 4.0 * k[0], 3.0 * k[1], 2.0 * k[2], k[3]);
    for (int r = 0; r < count; ++r)
    {
        const float t = start + roots[r];
        if (t >= start && t < end)
        {
            const float v = curve.EvaluateIntegral(t);
            outMin = std::min(outMin, v);
            outMax = std::max(outMax, v);
        }
    }
    const float v = curve.EvaluateIntegral(end);
    outMin = std::min(outMin, v);
    outMax = std::max(outMax, v);
}

template <class Curve>
void SampledDoubleIntegralRange(const Curve& curve, float& outMin, float& outMax)
{
    // Turning points of a second integral are zeros of a quartic, beyond the cubic solver, so 20
    // samples 0.05 apart estimate the range. The seed of 0 covers t = 0.
    outMin = outMax = 0.0f;
    float t = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        t += 0.05f;
        const float v = curve.EvaluateDoubleIntegral(t);
        outMin = std::min(outMin, v);
        outMax = std::max(outMax, v);
    }
}
} // namespace

// ---- The two-segment fit -------------------------------------------------------------------------
bool OptimizedPolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    const int n = curve.GetKeyCount();
    if (n > 3)
        return false;
    // Both pieces are needed for spans between keys, so none is left to hold a value before the
    // first key or after the last. A refusal leaves the members untouched.
    if (n >= 2 && (std::fabs(curve.GetKey(0).time) > 0.0001f || std::fabs(curve.GetKey(n - 1).time - 1.0f) > 0.0001f))
        return false;
    ZeroSegment(segment[0]);
    ZeroSegment(segment[1]);
    // With the split at 1, the second segment adds nothing to the integrals for t up to 1.
    splitTime = 1.0f;
    integralAtSplit = 0.0f;
    if (n == 0)
        return true;
    if (n == 1)
    {
        segment[0][3] = segment[1][3] = curve.GetKey(0).value * scale;
        return true;
    }
    CubicOfKeys(curve, 0, segment[0]);
    if (n == 3)
    {
        CubicOfKeys(curve, 1, segment[1]);
        splitTime = curve.GetKey(1).time;
    }
    else
        std::copy(segment[0], segment[0] + 4, segment[1]);
    ScaleSegment(segment[0], scale);
    ScaleSegment(segment[1], scale);
    return true;
}

void OptimizedPolynomialCurve::Integrate()
{
    ToIntegral(segment[0]);
    ToIntegral(segment[1]);
}

void OptimizedPolynomialCurve::DoubleIntegrate()
{
    float first[4];
    std::copy(segment[0], segment[0] + 4, first);
    ToIntegral(first);
    // The area up to the split needs singly integrated coefficients, so it is taken from a copy
    // before the originals are converted.
    integralAtSplit = SegmentIntegral(first, splitTime);
    ToDoubleIntegral(segment[0]);
    ToDoubleIntegral(segment[1]);
}

float OptimizedPolynomialCurve::EvaluateIntegral(float t) const
{
    // Clamping t freezes the first term at the split, where it serves as the second segment's
    // starting offset.
    return SegmentIntegral(segment[0], std::min(t, splitTime)) + SegmentIntegral(segment[1], std::max(t - splitTime, 0.0f));
}

float OptimizedPolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    // Past the split, the area already gathered contributes in proportion to x. For a constant 2
    // split at 0.5, integralAtSplit is 1, and t = 1 gives 0.25 + 0.25 + 1 * 0.5 = 1.
    const float x = std::max(t - splitTime, 0.0f);
    return SegmentDoubleIntegral(segment[0], std::min(t, splitTime)) + SegmentDoubleIntegral(segment[1], x) +
           integralAtSplit * x;
}

void OptimizedPolynomialCurve::GetIntegralRange(float& outMin, float& outMax) const
{
    outMin = outMax = 0.0f;
    IntegralExtremes(*this, segment[0], 0.0f, splitTime, outMin, outMax);
    IntegralExtremes(*this, segment[1], splitTime, 1.0f, outMin, outMax);
}

void OptimizedPolynomialCurve::GetDoubleIntegralRange(float& outMin, float& outMax) const
{
    SampledDoubleIntegralRange(*this, outMin, outMax);
}

// ---- The general form ---------------------------------------------------------------------------
bool PolynomialCurve::IsRepresentable(const AnimationCurve& curve)
{
    const int n = curve.GetKeyCount();
    if (n == 0)
        return true;
    // Counts the spans between keys, plus a constant piece on either side that does not reach 0 or
    // 1 exactly. Keys at 0.2 and 0.6 give 2 - 0 + 1 = 3. Build stops at kMaxSegments without
    // reporting it, so check here first.
    const int segments = n - (curve.GetKey(0).time == 0.0f ? 1 : 0) + (curve.GetKey(n - 1).time != 1.0f ? 1 : 0);
    return segments < 9;
}

void PolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    for (int i = 0; i < kMaxSegments; ++i)
    {
        ZeroSegment(segment[i]);
        integralOffset[i] = doubleIntegralOffset[i] = segmentEnd[i] = 0.0f;
    }
    segmentCount = 1;
    segmentEnd[0] = 1.01f;
    const int n = curve.GetKeyCount();
    if (n == 0)
        return;
    if (n == 1)
    {
        segment[0][3] = curve.GetKey(0).value * scale;
        return;
    }
    int s = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        // Stored unscaled, because the final loop applies scale to each segment once.
        segment[s][3] = curve.GetKey(0).value;
        segmentEnd[s++] = curve.GetKey(0).time;
    }
    for (int k = 0; k + 1 < n && s < kMaxSegments; ++k)
    {
        CubicOfKeys(curve, k, segment[s]);
        segmentEnd[s++] = curve.GetKey(k + 1).time;
    }
    if (curve.GetKey(n - 1).time != 1.0f && s < kMaxSegments)
    {
        segment[s][3] = curve.GetKey(n - 1).value;
        segmentEnd[s++] = 1.0f;
    }
    segmentCount = s;
    segmentEnd[s - 1] = 1.01f;
    for (int i = 0; i < s; ++i)
        ScaleSegment(segment[i], scale);
}

int PolynomialCurve::FindSegment(float t, float& x) const
{
    // A time on a boundary belongs to the earlier segment, and the last segment takes everything
    // later. With ends 0.2, 0.6 and 1.01, t = 0.5 gives segment 1 and x = 0.3.
    int i = 0;
    while (i < segmentCount - 1 && segmentEnd[i] < t)
        ++i;
    x = t - (i == 0 ? 0.0f : segmentEnd[i - 1]);
    return i;
}

void PolynomialCurve::ComputeIntegralOffsets()
{
    float sum = 0.0f;
    float start = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
    {
        integralOffset[i] = sum;
        float integrated[4];
        std::copy(segment[i], segment[i] + 4, integrated);
        ToIntegral(integrated);
        sum += SegmentIntegral(integrated, segmentEnd[i] - start);
        start = segmentEnd[i];
    }
}

void PolynomialCurve::Integrate()
{
    // Offsets come first because they are computed from the unconverted coefficients.
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        ToIntegral(segment[i]);
}

void PolynomialCurve::DoubleIntegrate()
{
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        ToDoubleIntegral(segment[i]);
    doubleIntegralOffset[0] = 0.0f;
    float start = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float length = std::max(segmentEnd[i] - start, 0.0f);
        // Across a segment the second integral grows by the incoming area times the length, plus
        // the segment's own part, read from the coefficients converted above.
        doubleIntegralOffset[i + 1] =
            doubleIntegralOffset[i] + integralOffset[i] * length + SegmentDoubleIntegral(segment[i], length);
        start = segmentEnd[i];
    }
}

float PolynomialCurve::EvaluateIntegral(float t) const
{
    float x;
    const int i = FindSegment(t, x);
    return integralOffset[i] + SegmentIntegral(segment[i], x);
}

float PolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    float x;
    const int i = FindSegment(t, x);
    return doubleIntegralOffset[i] + integralOffset[i] * x + SegmentDoubleIntegral(segment[i], x);
}

void PolynomialCurve::GetIntegralRange(float& outMin, float& outMax) const
{
    outMin = outMax = 0.0f;
    float start = 0.0f;
    for (int i = 0; i < segmentCount && start < 1.0f; ++i)
    {
        // The last segment reaches past 1 so that t = 1 lies inside; the range is over [0, 1].
        const float end = std::min(segmentEnd[i], 1.0f);
        IntegralExtremes(*this, segment[i], start, end, outMin, outMax);
        start = segmentEnd[i];
    }
}

void PolynomialCurve::GetDoubleIntegralRange(float& outMin, float& outMax) const
{
    SampledDoubleIntegralRange(*this, outMin, outMax);
}
