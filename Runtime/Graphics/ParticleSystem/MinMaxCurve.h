#pragma once
// The animated particle parameters: MinMaxCurve (a float) and MinMaxGradient
// (a colour), each a constant, a curve over normalised time, or a random
// blend of two constants or two curves, the random fraction coming from the
// caller. A curve simple enough keeps a cached two-segment fit with its
// scale inside, so every change of the scale rebuilds the fits.
//
// Sections: the curve; the gradient; their transfers.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/PolynomialCurve.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

// ---- The curve -------------------------------------------------------------------------------
enum MinMaxCurveState : int16_t
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

class MinMaxCurve
{
public:
    OptimizedPolynomialCurve polyMax;
    OptimizedPolynomialCurve polyMin;
    float scalar;
    int16_t minMaxState;
    bool polyValid;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    // Constant 1; curves flat at 1 (max) and 0 (min) over [0, 1].
    MinMaxCurve();

    // The constant needs no call: most parameters are constants.
    float Evaluate(float t, float r) const { return minMaxState == kMinMaxScalar ? scalar : EvaluateVaried(t, r); }
    float EvaluateVaried(float t, float r) const;
    void SetScalar(float value)
    {
        scalar = value;
        BuildPolynomials();
    }
    void BuildPolynomials();
    void GetRange(float& outMin, float& outMax) const;
    void GetIntegralRange(float& outMin, float& outMax) const;
    void GetDoubleIntegralRange(float& outMin, float& outMax) const;
    bool CanUseGeneralPolynomial() const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool UsesMinCurve() const { return minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars; }
};

// ---- The gradient -----------------------------------------------------------------------------
enum MinMaxGradientState : int16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
};

class MinMaxGradient
{
public:
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA8 minColor;
    ColorRGBA8 maxColor;
    int16_t minMaxState;

    MinMaxGradient();

    ColorRGBA8 Evaluate(float t, int randomByte) const
    {
        return minMaxState == kMinMaxGradientColor ? maxColor : EvaluateVaried(t, randomByte);
    }
    ColorRGBA8 EvaluateVaried(float t, int randomByte) const;
    // The key lists the gradient modes sample: the maximum gradient's, and
    // in mode 3 the minimum gradient's as well (otherwise minOut is empty).
    void CollectKeyTimes(OptimizedGradient& maxOut, OptimizedGradient& minOut) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// a + floor((b - a) * randomByte / 256) per channel: never quite b.
ColorRGBA8 BlendByRandomByte(ColorRGBA8 a, ColorRGBA8 b, int randomByte);

// ---- Their transfers -----------------------------------------------------------------------------
template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer("scalar", scalar);
    transfer.Transfer("maxCurve", maxCurve);
    transfer.Transfer("minCurve", minCurve);
    transfer.Transfer("minMaxState", minMaxState);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        BuildPolynomials();
}

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer("maxGradient", maxGradient);
    transfer.Transfer("minGradient", minGradient);
    transfer.Transfer("minColor", minColor);
    transfer.Transfer("maxColor", maxColor);
    transfer.Transfer("minMaxState", minMaxState);
    transfer.Align();
}
