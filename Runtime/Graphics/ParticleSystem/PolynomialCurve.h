#pragma once
// Polynomial fits of float curves, for the particle parameters evaluated per
// particle and step: the two-segment fit a curve keeps cached (at most three
// keys spanning [0, 1]), the general form of up to eight segments built only
// while a range or an integral is computed, and the cubic solver both use to
// find the extrema of an integral.
//
// Sections: the cubic solver; the two-segment fit; the general form.

#include "Runtime/Math/AnimationCurve.h"

// ---- The cubic solver ---------------------------------------------------------------------------
// Real roots of k3 x^3 + k2 x^2 + k1 x + k0 (double precision inside);
// returns how many (0 to 3) were written to roots.
int CubicPolynomialRoots(float roots[3], double k3, double k2, double k1, double k0);

// ---- The two-segment fit -------------------------------------------------------------------------
// Segment 0 covers t <= splitTime at x = t, segment 1 covers t > splitTime at
// x = t - splitTime; each is a*x^3 + b*x^2 + c*x + d with the curve's scale
// already inside the coefficients.
struct OptimizedPolynomialCurve
{
    float segment[2][4];
    float splitTime;
    float integralAtSplit;

    // False (and the fit unusable) unless the curve has at most 3 keys and,
    // with 2 or 3, they start within 0.0001 of 0 and end within 0.0001 of 1.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        const int s = t <= splitTime ? 0 : 1;
        const float x = s == 0 ? t : t - splitTime;
        const float* k = segment[s];
        return ((k[0] * x + k[1]) * x + k[2]) * x + k[3];
    }

    // These turn the coefficients into those of the first or second
    // integral; apply them to a copy.
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // Over t in [0, 1], starting from the value 0 at t = 0; the first range
    // is exact (the fit must be integrated), the second sampled at 20 points
    // (the fit must be double-integrated).
    void GetIntegralRange(float& outMin, float& outMax) const;
    void GetDoubleIntegralRange(float& outMin, float& outMax) const;
};

// ---- The general form ---------------------------------------------------------------------------
struct PolynomialCurve
{
    static constexpr int kMaxSegments = 8;

    float segment[kMaxSegments][4];
    float integralOffset[kMaxSegments];
    float doubleIntegralOffset[kMaxSegments];
    float segmentEnd[kMaxSegments];
    int segmentCount;

    // Whether the curve fits in kMaxSegments segments (a keyless curve does).
    static bool IsRepresentable(const AnimationCurve& curve);
    // Callers ask IsRepresentable first.
    void Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    void GetIntegralRange(float& outMin, float& outMax) const;
    void GetDoubleIntegralRange(float& outMin, float& outMax) const;

private:
    int FindSegment(float t, float& x) const;
    void ComputeIntegralOffsets();
};
