/*
 * Edits keyframed curves key by key, for float, vector and quaternion values.
 * CombineComponentCurve first gives the target keys at the component curve's key times, then
 * samples that curve back at each target key. ExtractCurveRange copies the keys inside a cut and
 * interpolates an end that falls between keys. AddLoopFrame and FixLoopFrameHemisphere set up the
 * closing key and leave its slopes to SmoothTangentsLooped. Keys are often written in place
 * through GetKey's reference, so such a write has to be followed by InvalidateCache, directly or
 * through a function that calls it.
 */
#include "Runtime/Animation/AnimationCurveUtility.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Sections: segments; component curves; slopes; ranges and loop frames; instances.

namespace
{
// ---- Segments ------------------------------------------------------------------------------------
// The segment around t, clamped to the curve's first and last segment.
template <class T>
int SegmentAround(const AnimationCurveT<T>& curve, float t)
{
    // Callers read the returned index and the one after it, so they rule out curves of fewer than
    // two keys first. When FindSegment gives -1 on a curve of 4 keys, a t at or before the first
    // key gives segment 0 and a later t gives segment 2.
    const int n = curve.GetKeyCount();
    const int segment = curve.FindSegment(t);
    if (segment != -1)
        return segment;
    return t <= curve.GetKey(0).time ? 0 : std::max(n - 2, 0);
}

// CombineComponentCurve and ComponentKeyAt share this tolerance: a component key skipped there as
// already present is found here as the component's own key, so its exact value and slopes are
// kept. Floats above 32 lie more than 2e-6 apart, so for such times only equal ones pass.
bool Near(float a, float b) { return std::fabs(a - b) <= 2e-6f; }

// The component curve's key at t: its own key when one is that close, else
// an interpolated one.
Keyframe ComponentKeyAt(const AnimationCurve& component, float t)
{
    const int n = component.GetKeyCount();
    // An empty component curve reads as 0 at any time, and a curve of one key as a constant.
    if (n == 0)
        return Keyframe(t, 0.0f);
    if (n == 1)
        return Keyframe(t, component.GetKey(0).value);
    const int i = SegmentAround(component, t);
    const Keyframe& lhs = component.GetKey(i);
    const Keyframe& rhs = component.GetKey(i + 1);
    if (Near(t, lhs.time))
        return lhs;
    if (Near(t, rhs.time))
        return rhs;
    return InterpolateKeyframe(lhs, rhs, t);
}
} // namespace

// ---- Component curves ---------------------------------------------------------------------------
template <class T>
void CombineComponentCurve(const AnimationCurve& component, int k, AnimationCurveT<T>& target)
{
    typedef CurveValueTraits<T> Traits;
    typedef KeyframeT<T> Key;
    // Both infinity modes belong to the whole curve, so component 0 decides them and later
    // components leave them alone.
    if (k == 0)
    {
        target.SetPreInfinityInternal(component.GetPreInfinityInternal());
        target.SetPostInfinityInternal(component.GetPostInfinityInternal());
    }
    if (target.GetKeyCount() == 0)
    {
        // With no keys to match, the component's keys are taken over as they are; the other
        // components stay at zero until their own curves are merged.
        std::vector<Key> keys;
        for (const Keyframe& source : component.GetKeys())
        {
            Key key(source.time, Traits::Zero());
            Traits::Component(key.value, k) = source.value;
            Traits::Component(key.inSlope, k) = source.inSlope;
            Traits::Component(key.outSlope, k) = source.outSlope;
            keys.push_back(key);
        }
        target.AssignKeys(keys.data(), keys.data() + keys.size());
        return;
    }
    for (const Keyframe& source : component.GetKeys())
    {
        const float t = source.time;
        if (target.GetKeyCount() == 1)
        {
            // One key makes no segment to interpolate in. A copy of it at t keeps the other
            // components at the value they had.
            Key moved = target.GetKey(0);
            moved.time = t;
            target.AddKey(moved);
            continue;
        }
        const int i = SegmentAround(target, t);
        const Key& lhs = target.GetKey(i);
        const Key& rhs = target.GetKey(i + 1);
        if (Near(t, lhs.time) || Near(t, rhs.time))
            continue;
        // The new key lies on the target's own segment, so the other components keep their course.
        // It is a finished value before AddKey changes the array that lhs and rhs refer to.
        target.AddKey(InterpolateKeyframe(lhs, rhs, t));
    }
    // The walk covers the old keys too: the target may have keys at times where the component
    // curve has none, and component k must follow that curve there as well.
    for (int i = 0; i < target.GetKeyCount(); ++i)
    {
        Key& key = target.GetKey(i);
        const Keyframe source = ComponentKeyAt(component, key.time);
        const bool single = component.GetKeyCount() == 1;
        Traits::Component(key.value, k) = source.value;
        Traits::Component(key.inSlope, k) = single ? 0.0f : source.inSlope;
        Traits::Component(key.outSlope, k) = single ? 0.0f : source.outSlope;
    }
    target.InvalidateCache();
}

// ---- Slopes ------------------------------------------------------------------------------------------
namespace
{
template <class T>
float SlopeBetween(const KeyframeT<T>& from, const KeyframeT<T>& to, int c)
{
    const float dt = to.time - from.time;
    // Written as a negation so that a NaN time step also gives 0 instead of passing through the
    // division.
    if (!(std::fabs(dt) > 1e-5f))
        return 0.0f;
    return (CurveValueTraits<T>::Component(to.value, c) - CurveValueTraits<T>::Component(from.value, c)) / dt;
}

// At least one neighbour must be given; with only one, its slope is used whole and weight is
// ignored. Otherwise weight shifts the mix from even (0) towards the previous side (1) or the next
// side (-1): slopes 2 and 4 with weight 0.5 give 0.75 * 2 + 0.25 * 4 = 2.5.
template <class T>
void SetSlopes(KeyframeT<T>& key, const KeyframeT<T>* previous, const KeyframeT<T>* next, float weight)
{
    typedef CurveValueTraits<T> Traits;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        float slope;
        if (previous == nullptr)
            slope = SlopeBetween(key, *next, c);
        else if (next == nullptr)
            slope = SlopeBetween(*previous, key, c);
        else
            slope = (1.0f + weight) * 0.5f * SlopeBetween(*previous, key, c) +
                    (1.0f - weight) * 0.5f * SlopeBetween(key, *next, c);
        Traits::Component(key.inSlope, c) = slope;
        Traits::Component(key.outSlope, c) = slope;
    }
}
} // namespace

template <class T>
void SmoothTangents(AnimationCurveT<T>& curve, int index, float weight)
{
    const int n = curve.GetKeyCount();
    if (n < 2 || index < 0 || index >= n)
        return;
    // The default key is only a placeholder: SetSlopes gets null for a missing neighbour, and the
    // check for two keys ensures that one side exists.
    const KeyframeT<T> previous = index > 0 ? curve.GetKey(index - 1) : KeyframeT<T>();
    const KeyframeT<T> next = index + 1 < n ? curve.GetKey(index + 1) : KeyframeT<T>();
    SetSlopes(curve.GetKey(index), index > 0 ? &previous : nullptr, index + 1 < n ? &next : nullptr, weight);
    curve.InvalidateCache();
}

template <class T>
void SmoothTangentsLooped(AnimationCurveT<T>& curve, int index, float weight)
{
    const int n = curve.GetKeyCount();
    if (n < 2 || index < 0 || index >= n)
        return;
    // The end keys stand for the same point, so each skips the other: in a curve of 4 keys, key 0
    // and key 3 both take keys 2 and 1 as previous and next.
    const KeyframeT<T> previous = curve.GetKey(index == 0 ? n - 2 : index - 1);
    const KeyframeT<T> next = curve.GetKey(index == n - 1 ? 1 : index + 1);
    SetSlopes(curve.GetKey(index), &previous, &next, weight);
    curve.InvalidateCache();
}

// ---- Ranges and loop frames ----------------------------------------------------------------------
template <class T>
bool ExtractCurveRange(const AnimationCurveT<T>& source, AnimationCurveT<T>& destination, float start, float stop)
{
    typedef KeyframeT<T> Key;
    const int n = source.GetKeyCount();
    if (n < 2)
        return false;
    const float first = source.GetKey(0).time;
    const float last = source.GetKey(n - 1).time;
    const float s = std::min(std::max(start, first), last);
    const float e = std::min(std::max(stop, first), last);
    if (!(std::fabs(s - e) >= 0.001f))
        return false;
    const int i0 = source.FindClosestKeyIndex(s);
    const int i1 = source.FindClosestKeyIndex(e);

    std::vector<Key> keys;
    int innerBegin;
    // An end within 1 ms of a key uses that key itself, which avoids two keys almost on top of
    // each other.
    if (std::fabs(s - source.GetKey(i0).time) < 0.001f)
    {
        keys.push_back(source.GetKey(i0));
        innerBegin = i0 + 1;
    }
    else
    {
        const int segment = SegmentAround(source, s);
        keys.push_back(InterpolateKeyframe(source.GetKey(segment), source.GetKey(segment + 1), s));
        // innerBegin becomes the first key after s. With keys at 0, 1 and 2 and a cut from 0.4 to
        // 1.7, the closest keys are 0 and 2, so innerBegin is 1 and innerEnd is 2; the result has
        // keys at 0.4, 1 and 1.7, moved to 0, 0.6 and 1.3.
        innerBegin = s > source.GetKey(i0).time ? i0 + 1 : i0;
    }
    int innerEnd;
    Key lastKey;
    if (std::fabs(e - source.GetKey(i1).time) < 0.001f)
    {
        lastKey = source.GetKey(i1);
        innerEnd = i1;
    }
    else
    {
        const int segment = SegmentAround(source, e);
        lastKey = InterpolateKeyframe(source.GetKey(segment), source.GetKey(segment + 1), e);
        innerEnd = e > source.GetKey(i1).time ? i1 + 1 : i1;
    }
    for (int i = innerBegin; i < innerEnd; ++i)
        keys.push_back(source.GetKey(i));
    keys.push_back(lastKey);
    // The requested start is subtracted, not the clamped one: a start of -1 on a curve that begins
    // at 0 puts the first key at 1.
    for (Key& key : keys)
        key.time -= start;
    // The source is not read after this point, so destination may be the same curve. The source's
    // infinity modes are not copied here.
    destination.AssignKeys(keys.data(), keys.data() + keys.size());
    return true;
}

template <class T>
void AddLoopFrame(AnimationCurveT<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    KeyframeT<T> loop = curve.GetKey(0);
    loop.time = time;
    loop.inSlope = loop.outSlope;
    curve.AddKey(loop);
    // Both calls rely on the copy being the last key, so `time` has to lie past the existing keys.
    SmoothTangentsLooped(curve, 0, 0.0f);
    SmoothTangentsLooped(curve, curve.GetKeyCount() - 1, 0.0f);
}

void FixLoopFrameHemisphere(AnimationCurveT<Quaternionf>& curve)
{
    const int n = curve.GetKeyCount();
    if (n < 2)
        return;
    KeyframeT<Quaternionf>& last = curve.GetKey(n - 1);
    // A quaternion and its negative are the same rotation, but interpolating between values with a
    // negative dot product takes the long way round.
    if (Dot(last.value, curve.GetKey(n - 2).value) < 0.0f)
        last.value = -last.value;
    // A changed sign makes the key's old slopes wrong, so they are computed again from the new
    // value.
    SmoothTangentsLooped(curve, n - 1, 0.0f);
}

// ---- Instances -------------------------------------------------------------------------------------
template void CombineComponentCurve(const AnimationCurve&, int, AnimationCurveT<Vector3f>&);
template void CombineComponentCurve(const AnimationCurve&, int, AnimationCurveT<Quaternionf>&);
// The template bodies are in this .cpp, so a caller with another value type links only once its
// instance is listed here; SmoothTangents, for one, is instantiated for quaternions alone.
template void SmoothTangents(AnimationCurveT<Quaternionf>&, int, float);
template void SmoothTangentsLooped(AnimationCurveT<float>&, int, float);
template void SmoothTangentsLooped(AnimationCurveT<Vector3f>&, int, float);
template void SmoothTangentsLooped(AnimationCurveT<Quaternionf>&, int, float);
template bool ExtractCurveRange(const AnimationCurveT<float>&, AnimationCurveT<float>&, float, float);
template bool ExtractCurveRange(const AnimationCurveT<Vector3f>&, AnimationCurveT<Vector3f>&, float, float);
template bool ExtractCurveRange(const AnimationCurveT<Quaternionf>&, AnimationCurveT<Quaternionf>&, float, float);
template void AddLoopFrame(AnimationCurveT<float>&, float);
template void AddLoopFrame(AnimationCurveT<Vector3f>&, float);
template void AddLoopFrame(AnimationCurveT<Quaternionf>&, float);
