#pragma once
// Curve work that clips do over all three value types: merging a float
// component curve into a vector or quaternion curve, slopes from the
// neighbouring keys (open or looped), and cutting a curve to a time range.

#include "Runtime/Math/AnimationCurve.h"

// The keys of target gain a key at every key time of the component curve,
// and component k follows that curve.
template <class T>
void CombineComponentCurve(const AnimationCurve& component, int k, AnimationCurveT<T>& target);

// Slopes of key `index` from its neighbours, per component; a neighbour
// closer than 1e-5 s contributes 0.
template <class T>
void SmoothTangents(AnimationCurveT<T>& curve, int index, float weight);

// The same with the curve closed (its last key repeats its first).
template <class T>
void SmoothTangentsLooped(AnimationCurveT<T>& curve, int index, float weight);

// The keys in [start, stop], moved so the cut begins at (clamped start -
// start); false (nothing made) for fewer than two keys or a cut under 1 ms.
template <class T>
bool ExtractCurveRange(const AnimationCurveT<T>& source, AnimationCurveT<T>& destination, float start, float stop);

// Repeats key 0 at `time` and smooths the seam.
template <class T>
void AddLoopFrame(AnimationCurveT<T>& curve, float time);

// The last key in the hemisphere of the key before it.
void FixLoopFrameHemisphere(AnimationCurveT<Quaternionf>& curve);
