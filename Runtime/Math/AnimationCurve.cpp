/*
 * Evaluates and edits curves of cubic segments between time-sorted keys. A sample finds its
 * segment, starting from the one last cached, turns it into polynomial coefficients valid over a
 * time window, and reads the value from those. EvaluateClamp and the float evaluation keep
 * separate caches, which const calls overwrite. Whatever changes keys or wrap modes must therefore
 * invalidate the caches, and the binary searches rely on the keys staying in time order.
 */
#include "Runtime/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

// Sections: wrap modes; key search; segments; interpolated keys; key
// editing; the float curve; instances.

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// A key's time sorts NaN last, so a damaged key cannot break the ordering.
bool KeyTimeLess(float a, float b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// An infinite slope on either side of a segment marks it as a step that holds the left key's
// value. Only positive infinity counts.
template <class T>
bool IsStepped(const KeyframeT<T>& lhs, const KeyframeT<T>& rhs, int c)
{
    return CurveValueTraits<T>::Component(lhs.outSlope, c) == kInfinity ||
           CurveValueTraits<T>::Component(rhs.inSlope, c) == kInfinity;
}

// Used for value types whose traits set kStepsWhole: there one stepped component makes the whole
// value hold, instead of mixing held and moving components.
template <class T>
bool AnyStepped(const KeyframeT<T>& lhs, const KeyframeT<T>& rhs)
{
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        if (IsStepped(lhs, rhs, c))
            return true;
    return false;
}

// Cubic Hermite over s from 0 to 1: s = 0 gives p0 and s = 1 gives p1. The tangents m1 and m2 are
// per segment, not per second, so callers multiply the key slopes by the segment's length first.
float Hermite(float s, float p0, float m1, float m2, float p1)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * p0 + (s3 - 2.0f * s2 + s) * m1 + (s3 - s2) * m2 + (-2.0f * s3 + 3.0f * s2) * p1;
}

// Script wrap mode -> stored mode; reading back maps the other way.
struct WrapModeRow
{
    int scriptWrapMode;
    int infinityMode;
};
// Values outside this table are stored as clamp and read back as 8, so a script mode such as 1
// does not survive the round trip.
const WrapModeRow kWrapModes[] = {{2, kInfinityRepeat}, {4, kInfinityPingPong}, {8, kInfinityClamp}};
} // namespace

// ---- Wrap modes --------------------------------------------------------------------------------
int InfinityModeFromWrapMode(int scriptWrapMode)
{
    for (const WrapModeRow& row : kWrapModes)
        if (row.scriptWrapMode == scriptWrapMode)
            return row.infinityMode;
    return kInfinityClamp;
}

int WrapModeFromInfinityMode(int infinityMode)
{
    for (const WrapModeRow& row : kWrapModes)
        if (row.infinityMode == infinityMode)
            return row.scriptWrapMode;
    return 8;
}

template <class T>
void AnimationCurveT<T>::SetPreInfinity(int scriptWrapMode)
{
    m_PreInfinity = InfinityModeFromWrapMode(scriptWrapMode);
    // A cached window can lie beyond the end keys, where its contents depend on the wrap mode.
    InvalidateCache();
}

template <class T>
void AnimationCurveT<T>::SetPostInfinity(int scriptWrapMode)
{
    m_PostInfinity = InfinityModeFromWrapMode(scriptWrapMode);
    InvalidateCache();
}

// ---- Key search ----------------------------------------------------------------------------------
template <class T>
int AnimationCurveT<T>::UpperBound(float time) const
{
    int low = 0;
    int count = GetKeyCount();
    while (count > 0)
    {
        const int half = count / 2;
        if (!(time < m_Curve[static_cast<size_t>(low + half)].time))
        {
            low += half + 1;
            count -= half + 1;
        }
        else
            count = half;
    }
    return low;
}

// Index of the first key at or after time, or the key count if there is none.
template <class T>
int AnimationCurveT<T>::LowerBound(float time) const
{
    int low = 0;
    int count = GetKeyCount();
    while (count > 0)
    {
        const int half = count / 2;
        if (m_Curve[static_cast<size_t>(low + half)].time < time)
        {
            low += half + 1;
            count -= half + 1;
        }
        else
            count = half;
    }
    return low;
}

// Picks the keys around time, trying up to three segments onwards or backwards from the cached
// index before the binary search, which makes steady playback cheap. With keys at 0, 1, 2, 3, 4,
// hint 0 and time 2.5, the third try finds key 3 and returns 2 and 3. The curve must have at least
// one key.
template <class T>
void AnimationCurveT<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int n = GetKeyCount();
    const int hint = cache.index;
    // A hint is only ever an index of these keys; anything else searches.
    if (hint >= 0 && hint < n)
    {
        if (m_Curve[static_cast<size_t>(hint)].time < time)
        {
            for (int k = 0; k < 3; ++k)
                if (hint + 1 + k < n && m_Curve[static_cast<size_t>(hint + 1 + k)].time > time)
                {
                    lhs = hint + k;
                    rhs = std::min(lhs + 1, n - 1);
                    return;
                }
        }
        else
        {
            for (int k = 0; k < 3; ++k)
                if (hint - k >= 0 && m_Curve[static_cast<size_t>(hint - k)].time <= time)
                {
                    lhs = hint - k;
                    rhs = std::min(lhs + 1, n - 1);
                    return;
                }
        }
    }
    const int upper = UpperBound(time);
    // Before the first key both indices become 0, and from the last key on both become n - 1,
    // giving a segment of zero length.
    lhs = std::max(upper - 1, 0);
    rhs = std::min(upper, n - 1);
}

template <class T>
std::pair<float, float> AnimationCurveT<T>::GetRange() const
{
    // An empty curve gives an inverted range, so no time lies inside it and a running minimum and
    // maximum are left unchanged by it.
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template <class T>
int AnimationCurveT<T>::FindClosestKeyIndex(float time) const
{
    const int n = GetKeyCount();
    const int lower = LowerBound(time);
    // Tested before the zero case so that an empty curve, where lower and n are both 0, returns
    // -1.
    if (lower == n)
        return n - 1;
    if (lower == 0)
        return 0;
    const float before = time - m_Curve[static_cast<size_t>(lower - 1)].time;
    const float after = m_Curve[static_cast<size_t>(lower)].time - time;
    // A tie goes to the earlier key: time 1 between keys at 0 and 2 picks the key at 0.
    return before <= after ? lower - 1 : lower;
}

template <class T>
int AnimationCurveT<T>::FindSegment(float time) const
{
    const int n = GetKeyCount();
    // Times on or outside the end keys belong to no segment, and the negated tests reject NaN as
    // well. A time exactly on an inner key gets the segment that ends there: with keys at 0, 1, 2,
    // time 1 gives 0.
    if (n == 0 || !(time > m_Curve.front().time) || !(time < m_Curve.back().time))
        return -1;
    return std::min(std::max(LowerBound(time) - 1, 0), n - 2);
}

// ---- Segments ------------------------------------------------------------------------------------
template <class T>
void AnimationCurveT<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    typedef CurveValueTraits<T> Traits;
    const KeyframeType& l = m_Curve[static_cast<size_t>(lhs)];
    const KeyframeType& r = m_Curve[static_cast<size_t>(rhs)];
    cache.index = lhs;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;
    float dx = r.time - l.time;
    // Keys closer than this would blow the cubic's coefficients up.
    if (dx < 0.0001f)
        dx = 0.0001f;
    const bool wholeStep = Traits::kStepsWhole && AnyStepped(l, r);
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float value = Traits::Component(l.value, c);
        // Decided before any arithmetic, as an infinite slope would spoil the coefficients. The
        // constant term alone holds the left value.
        if (wholeStep || IsStepped(l, r, c))
        {
            Traits::Component(cache.coeff[0], c) = 0.0f;
            Traits::Component(cache.coeff[1], c) = 0.0f;
            Traits::Component(cache.coeff[2], c) = 0.0f;
            Traits::Component(cache.coeff[3], c) = value;
            continue;
        }
        const float dy = Traits::Component(r.value, c) - value;
        const float m1 = Traits::Component(l.outSlope, c);
        const float m2 = Traits::Component(r.inSlope, c);
        const float d1 = m1 * dx;
        const float d2 = m2 * dx;
        const float length = 1.0f / (dx * dx);
        Traits::Component(cache.coeff[0], c) = (d1 + d2 - dy - dy) * length / dx;
        Traits::Component(cache.coeff[1], c) = (dy + dy + dy - d1 - d1 - d2) * length;
        Traits::Component(cache.coeff[2], c) = m1;
        Traits::Component(cache.coeff[3], c) = value;
    }
}

// Samples with the end values held outside the keys, whatever wrap modes are set. Its own cache
// keeps these held spans apart from the windows that the wrapping evaluation stores.
template <class T>
T AnimationCurveT<T>::EvaluateClamp(float time) const
{
    if (m_ClampCache.Contains(time))
        return m_ClampCache.Sample(time);
    const int n = GetKeyCount();
    // A curve left empty (a failed component assignment) reads as zero.
    if (n == 0)
        return CurveValueTraits<T>::Zero();
    const T zero = CurveValueTraits<T>::Zero();
    if (m_Curve.back().time < time)
    {
        // One constant window covers everything after the last key, so later samples need no
        // search.
        m_ClampCache.index = n - 1;
        m_ClampCache.time = m_Curve.back().time;
        m_ClampCache.timeEnd = kInfinity;
        m_ClampCache.coeff[0] = m_ClampCache.coeff[1] = m_ClampCache.coeff[2] = zero;
        m_ClampCache.coeff[3] = m_Curve.back().value;
    }
    else if (m_Curve.front().time > time)
    {
        m_ClampCache.index = 0;
        // The window starts 1000 seconds before this sample, so playback moving forward to the
        // first key stays inside it.
        m_ClampCache.time = time - 1000.0f;
        m_ClampCache.timeEnd = m_Curve.front().time;
        m_ClampCache.coeff[0] = m_ClampCache.coeff[1] = m_ClampCache.coeff[2] = zero;
        m_ClampCache.coeff[3] = m_Curve.front().value;
    }
    else
    {
        int lhs = 0;
        int rhs = 0;
        FindIndexForSampling(m_ClampCache, time, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return m_ClampCache.Sample(time);
}

// ---- Interpolated keys -------------------------------------------------------------------------
namespace
{
// Builds the key that lies on the segment at time, with the curve's own slope there on both sides,
// so that inserting it keeps the shape. For keys (0, 0) and (2, 4) with flat slopes, time 1 gives
// s = 0.5, value 2, a derivative of 6 over s and thus a slope of 6 / 2 = 3.
template <class T>
KeyframeT<T> InterpolateKeyframeT(const KeyframeT<T>& lhs, const KeyframeT<T>& rhs, float time)
{
    typedef CurveValueTraits<T> Traits;
    const float dx = rhs.time - lhs.time;
    const float s = (time - lhs.time) / dx;
    // Beyond the segment, apart from a small rounding margin, the result is a flat key with the
    // value of the end on that side.
    if (s < -0.00001f || s > 1.00001f)
    {
        KeyframeT<T> outside = s < 0.0f ? lhs : rhs;
        outside.time = time;
        outside.inSlope = outside.outSlope = Traits::Zero();
        return outside;
    }
    KeyframeT<T> key;
    key.time = time;
    const bool wholeStep = Traits::kStepsWhole && AnyStepped(lhs, rhs);
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float p0 = Traits::Component(lhs.value, c);
        const float p1 = Traits::Component(rhs.value, c);
        const float m1 = Traits::Component(lhs.outSlope, c) * dx;
        const float m2 = Traits::Component(rhs.inSlope, c) * dx;
        const float derivative = (6.0f * s * s - 6.0f * s) * p0 + (3.0f * s * s - 4.0f * s + 1.0f) * m1 +
                                 (3.0f * s * s - 2.0f * s) * m2 + (-6.0f * s * s + 6.0f * s) * p1;
        // The derivative is taken over s, so dividing by dx turns it into a slope per second. A
        // segment too short to divide by gets a fixed large slope instead.
        float slope = dx > 1.7453293e-7f ? derivative / dx : 5729578.0f;
        float value = Hermite(s, p0, m1, m2, p1);
        // Infinite slopes on both sides keep both halves stepped once the key is inserted.
        if (IsStepped(lhs, rhs, c))
            slope = kInfinity;
        // With infinite tangents the polynomial above is meaningless, so the held left value
        // replaces it. When the whole value steps, the other components hold too although their
        // slopes stay finite.
        if (wholeStep || IsStepped(lhs, rhs, c))
            value = p0;
        Traits::Component(key.value, c) = value;
        Traits::Component(key.inSlope, c) = slope;
        Traits::Component(key.outSlope, c) = slope;
    }
    return key;
}
} // namespace

Keyframe InterpolateKeyframe(const Keyframe& lhs, const Keyframe& rhs, float time)
{
    return InterpolateKeyframeT(lhs, rhs, time);
}
KeyframeT<Vector3f> InterpolateKeyframe(const KeyframeT<Vector3f>& lhs, const KeyframeT<Vector3f>& rhs, float time)
{
    return InterpolateKeyframeT(lhs, rhs, time);
}
KeyframeT<Quaternionf> InterpolateKeyframe(const KeyframeT<Quaternionf>& lhs, const KeyframeT<Quaternionf>& rhs,
                                           float time)
{
    return InterpolateKeyframeT(lhs, rhs, time);
}

// ---- Key editing ---------------------------------------------------------------------------------
template <class T>
void AnimationCurveT<T>::AssignKeys(const KeyframeType* first, const KeyframeType* last)
{
    // Takes the keys in the order given; the caller must pass them sorted by time, since nothing
    // here checks it.
    m_Curve.assign(first, last);
    InvalidateCache();
}

template <class T>
void AnimationCurveT<T>::SetKeys(const KeyframeType* keys, int count)
{
    m_Curve.assign(keys, keys + std::max(count, 0));
    // The stable sort leaves keys that share a time in the order they were passed; they are kept,
    // not merged. A negative count is treated as zero.
    std::stable_sort(m_Curve.begin(), m_Curve.end(),
                     [](const KeyframeType& a, const KeyframeType& b) { return KeyTimeLess(a.time, b.time); });
    InvalidateCache();
}

// Inserts in time order and returns the new index. An existing key at exactly the same time wins:
// the result is -1 and the keys are unchanged.
template <class T>
int AnimationCurveT<T>::AddKey(const KeyframeType& key)
{
    InvalidateCache();
    const int index = LowerBound(key.time);
    if (index < GetKeyCount() && m_Curve[static_cast<size_t>(index)].time == key.time)
        return -1;
    m_Curve.insert(m_Curve.begin() + index, &key, &key + 1);
    return index;
}

// Removes the half-open range from first up to, but not including, last. The indices are not
// checked.
template <class T>
void AnimationCurveT<T>::RemoveKeys(int first, int last)
{
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

// ---- The float curve -----------------------------------------------------------------------------
template <>
float AnimationCurveT<float>::WrapTime(float time) const
{
    const int n = GetKeyCount();
    if (n == 0)
        return 0.0f;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode;
    if (time < first)
    {
        mode = m_PreInfinity;
        if (mode == kInfinityClamp)
            return first;
    }
    else if (time <= last)
        return time;
    else
    {
        mode = m_PostInfinity;
        if (mode == kInfinityClamp)
            return last;
    }
    const float range = last - first;
    // Keys that all share one time have no range to wrap over.
    if (!(range > 0.0f))
        return first;
    const float u = time - first;
    if (mode == kInfinityPingPong)
    {
        // m runs from -range to range over a period of twice the range, and its distance from zero
        // folds the time back. With keys from 0 to 2, time 3 gives m = 1 and returns 1.
        const float m = u - std::floor(u / (2.0f * range)) * (2.0f * range) - range;
        return first + range - std::fabs(m);
    }
    // floor rounds down for negative times as well, so with keys from 0 to 2, time -0.5 wraps to
    // 1.5 and time 5 to 1.
    return first + u - std::floor(u / range) * range;
}

// Evaluates the segment directly. The cache serves only as a search hint and is not written.
template <>
float AnimationCurveT<float>::EvaluateWithoutCache(float time) const
{
    const int n = GetKeyCount();
    if (n == 0)
        return 0.0f;
    const float w = WrapTime(time);
    int lhs = 0;
    int rhs = 0;
    FindIndexForSampling(m_Cache, w, lhs, rhs);
    const Keyframe& l = m_Curve[static_cast<size_t>(lhs)];
    const Keyframe& r = m_Curve[static_cast<size_t>(rhs)];
    if (l.outSlope == kInfinity || r.inSlope == kInfinity)
        return l.value;
    const float dx = r.time - l.time;
    float s = 0.0f;
    float m1 = 0.0f;
    float m2 = 0.0f;
    // Two keys at one time, or a single key, leave s at 0, so the result is the left key's value
    // with no division by zero.
    if (dx != 0.0f)
    {
        s = (w - l.time) / dx;
        m1 = l.outSlope * dx;
        m2 = r.inSlope * dx;
    }
    return Hermite(s, l.value, m1, m2, r.value);
}

// Does the full evaluation and stores the segment or held end in m_Cache, except for ping-pong,
// empty and single-key curves. Here -1 as mode means the time lies within the keys. The last key's
// time already counts as beyond them, so under repeat it gives the start of the next period.
template <>
float AnimationCurveT<float>::EvaluateUncached(float time) const
{
    const int n = GetKeyCount();
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return m_Curve[0].value;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode = -1;
    if (time >= last)
    {
        mode = m_PostInfinity;
        if (mode == kInfinityClamp)
        {
            m_Cache.index = n - 1;
            m_Cache.time = last;
            m_Cache.timeEnd = kInfinity;
            m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = 0.0f;
            m_Cache.coeff[3] = m_Curve.back().value;
            return m_Cache.Sample(time);
        }
    }
    else if (time < first)
    {
        mode = m_PreInfinity;
        if (mode == kInfinityClamp)
        {
            m_Cache.index = 0;
            m_Cache.time = time - 1000.0f;
            m_Cache.timeEnd = first;
            m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = 0.0f;
            m_Cache.coeff[3] = m_Curve.front().value;
            return m_Cache.Sample(time);
        }
    }
    int lhs = 0;
    int rhs = 0;
    if (mode == -1)
    {
        FindIndexForSampling(m_Cache, time, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
        return m_Cache.Sample(time);
    }
    // Every other ping-pong period runs backwards, which a segment merely shifted in time cannot
    // represent.
    if (mode != kInfinityRepeat)
        return EvaluateWithoutCache(time);
    // The cache covers the repeated copy of the segment, so the samples of
    // the following periods hit it too.
    const float range = last - first;
    float wrapped = first;
    if (range > 0.0f)
    {
        const float u = time - first;
        wrapped = u - std::floor(u / range) * range + first;
    }
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    // With keys at 0 and 2, time 5 wraps to 1, so the offset is 4 and the cached window runs from
    // 4 to 6.
    CalculateCacheData(m_Cache, lhs, rhs, time - wrapped);
    return m_Cache.Sample(time);
}

// Gives a key one slope for both sides: that of the only neighbouring segment at an end key, a
// weighted mix of both segments otherwise. Weight 0 averages them, 1 takes the segment before and
// -1 the one after, so slopes 2 and 4 give 3, 2 and 4. A curve with fewer than two keys is left
// alone.
template <>
void AnimationCurveT<float>::SmoothTangents(int index, float weight)
{
    const int n = GetKeyCount();
    if (n < 2)
        return;
    Keyframe* keys = m_Curve.data();
    float slope;
    if (index == 0)
        slope = (keys[1].value - keys[0].value) / (keys[1].time - keys[0].time);
    else if (index == n - 1)
        slope = (keys[n - 1].value - keys[n - 2].value) / (keys[n - 1].time - keys[n - 2].time);
    else
    {
        const float dtBefore = keys[index].time - keys[index - 1].time;
        const float dtAfter = keys[index + 1].time - keys[index].time;
        // A neighbour closer than this counts as flat, which avoids a huge slope from a tiny time
        // difference.
        const float m1 = std::fabs(dtBefore) > 1e-5f ? (keys[index].value - keys[index - 1].value) / dtBefore : 0.0f;
        const float m2 = std::fabs(dtAfter) > 1e-5f ? (keys[index + 1].value - keys[index].value) / dtAfter : 0.0f;
        slope = (1.0f + weight) * 0.5f * m1 + (1.0f - weight) * 0.5f * m2;
    }
    keys[index].inSlope = slope;
    keys[index].outSlope = slope;
    InvalidateCache();
}

template <>
int AnimationCurveT<float>::AddKeySmoothed(float time, float value)
{
    const int index = AddKey(Keyframe(time, value));
    if (index == -1)
        return -1;
    SmoothTangents(index, 0.0f);
    // The neighbours' slopes depend on the new key too. Smoothing replaces what they had,
    // including infinite slopes that marked a step.
    if (index >= 1)
        SmoothTangents(index - 1, 0.0f);
    if (index + 1 < GetKeyCount())
        SmoothTangents(index + 1, 0.0f);
    return index;
}

// Takes the key out and adds it again, so the returned index can differ from the one passed. Its
// value and slopes are applied even when the new time is refused. With keys at 0, 1, 2, moving the
// middle one to 2 leaves it at 1, while moving it to 3 makes it the last.
template <>
int AnimationCurveT<float>::MoveKey(int index, const Keyframe& key)
{
    const float oldTime = m_Curve[static_cast<size_t>(index)].time;
    RemoveKeys(index, index + 1);
    Keyframe moved = key;
    const int n = GetKeyCount();
    if (n > 0)
    {
        const float first = m_Curve.front().time;
        const float last = m_Curve.back().time;
        // A key moved next to another would be lost to it: it stays where it was.
        if (moved.time > first && moved.time < last)
        {
            const int i = FindSegment(moved.time);
            auto near = [&](int k) { return std::fabs(moved.time - m_Curve[static_cast<size_t>(k)].time) <= 1e-5f; };
            if ((i > 0 && near(i - 1)) || near(i) || (i + 1 < n && near(i + 1)) || near(n - 1))
                moved.time = oldTime;
        }
        // The block above covers only times strictly between the outer keys, so exact hits on
        // those are caught here, before AddKey could refuse them.
        if (moved.time == first || moved.time == last)
            moved.time = oldTime;
    }
    return AddKey(moved);
}

// ---- Instances -----------------------------------------------------------------------------------
template class AnimationCurveT<float>;
// The wrapping evaluation and tangent smoothing are specialised for float above; vector and
// quaternion curves get the generic members, such as EvaluateClamp and the key editing.
template class AnimationCurveT<Vector3f>;
template class AnimationCurveT<Quaternionf>;
