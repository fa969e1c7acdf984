#pragma once
// Curves the particle tests give the modules' parameters.

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"

// A key with the same slope on both sides.
inline AnimationCurve::KeyframeType Key(float time, float value, float slope = 0.0f)
{
    AnimationCurve::KeyframeType key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// Random between the constants low and high.
inline void SetTwoConstants(MinMaxCurve& curve, float low, float high)
{
    const AnimationCurve::KeyframeType lowKey[1] = {Key(0.0f, low, 0.0f)};
    const AnimationCurve::KeyframeType highKey[1] = {Key(0.0f, high, 0.0f)};
    curve.minCurve.AssignKeys(lowKey, lowKey + 1);
    curve.maxCurve.AssignKeys(highKey, highKey + 1);
    curve.minMaxState = kMinMaxTwoScalars;
    curve.SetScalar(1.0f);
}
