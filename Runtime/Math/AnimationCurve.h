#pragma once
// The keyframed curve: sorted keys with a value and an incoming and outgoing
// slope each, a cubic Hermite segment between two keys, and clamp, repeat or
// ping-pong outside the key range. One template over the value type; the
// float curve adds the full evaluation with infinity modes and the key
// editing that scripts use, the vector and quaternion curves are sampled
// clamped.
//
// Sections: value components; keys; the segment cache; the curve; the
// transfer; the float curve's cached fast path.

#include <cstdint>
#include <limits>
#include <utility>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- Value components -----------------------------------------------------------------------
// The curve works per component; a quaternion steps as a whole when any of
// its components is stepped, a vector per component.
template <class T>
struct CurveValueTraits;

template <>
struct CurveValueTraits<float>
{
    static constexpr int kComponents = 1;
    static constexpr bool kStepsWhole = false;
    static float Zero() { return 0.0f; }
    static float& Component(float& value, int) { return value; }
    static float Component(const float& value, int) { return value; }
};

template <>
struct CurveValueTraits<Vector3f>
{
    static constexpr int kComponents = 3;
    static constexpr bool kStepsWhole = false;
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
    static float& Component(Vector3f& value, int i) { return value[i]; }
    static float Component(const Vector3f& value, int i) { return value[i]; }
};

template <>
struct CurveValueTraits<Quaternionf>
{
    static constexpr int kComponents = 4;
    static constexpr bool kStepsWhole = true;
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
    static float& Component(Quaternionf& value, int i) { return value[i]; }
    static float Component(const Quaternionf& value, int i) { return value[i]; }
};

// ---- Keys -------------------------------------------------------------------------------------
template <class T>
struct KeyframeT
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeT()
        : time(0.0f), value(CurveValueTraits<T>::Zero()), inSlope(CurveValueTraits<T>::Zero()),
          outSlope(CurveValueTraits<T>::Zero())
    {
    }
    KeyframeT(float inTime, const T& inValue)
        : time(inTime), value(inValue), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero())
    {
    }

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("time", time);
        transfer.Transfer("value", value);
        transfer.Transfer("inSlope", inSlope);
        transfer.Transfer("outSlope", outSlope);
    }
};
typedef KeyframeT<float> Keyframe;

// The key at a time inside the segment lhs..rhs, with its Hermite slope.
Keyframe InterpolateKeyframe(const Keyframe& lhs, const Keyframe& rhs, float time);
KeyframeT<Vector3f> InterpolateKeyframe(const KeyframeT<Vector3f>& lhs, const KeyframeT<Vector3f>& rhs, float time);
KeyframeT<Quaternionf> InterpolateKeyframe(const KeyframeT<Quaternionf>& lhs, const KeyframeT<Quaternionf>& rhs,
                                           float time);

// ---- The segment cache ---------------------------------------------------------------------
// One cubic over [time, timeEnd). An invalid cache has an interval no finite
// time falls in.
template <class T>
struct AnimationCurveCache
{
    int index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = -std::numeric_limits<float>::infinity();
    T coeff[4] = {CurveValueTraits<T>::Zero(), CurveValueTraits<T>::Zero(), CurveValueTraits<T>::Zero(),
                  CurveValueTraits<T>::Zero()};

    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
        timeEnd = -std::numeric_limits<float>::infinity();
    }
    bool Contains(float t) const { return t >= time && t < timeEnd; }
    T Sample(float t) const
    {
        const float u = t - time;
        return ((coeff[0] * u + coeff[1]) * u + coeff[2]) * u + coeff[3];
    }
};

// ---- The curve --------------------------------------------------------------------------------
// Infinity modes as stored in m_PreInfinity and m_PostInfinity.
enum CurveInfinityMode
{
    kInfinityPingPong = 0,
    kInfinityRepeat = 1,
    kInfinityClamp = 2,
};

// Script wrap modes and the two mappings onto the stored modes.
int InfinityModeFromWrapMode(int scriptWrapMode);
int WrapModeFromInfinityMode(int infinityMode);

template <class T>
class AnimationCurveT
{
public:
    typedef KeyframeT<T> KeyframeType;
    typedef AnimationCurveCache<T> Cache;

    AnimationCurveT() : m_Curve(kMemDynamicArray) {}

    // ---- Keys ----
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[static_cast<size_t>(index)]; }
    KeyframeType& GetKey(int index) { return m_Curve[static_cast<size_t>(index)]; }
    const dynamic_array<KeyframeType>& GetKeys() const { return m_Curve; }
    // Replaces the keys as they are (already sorted); the caches go.
    void AssignKeys(const KeyframeType* first, const KeyframeType* last);
    // Copies, sorts by time (equal times all stay), invalidates the caches.
    void SetKeys(const KeyframeType* keys, int count);
    // Inserts in time order; -1 (nothing inserted) when the time is taken.
    int AddKey(const KeyframeType& key);
    // Erases [first, last).
    void RemoveKeys(int first, int last);

    // ---- Evaluation ----
    // Held at the end keys' values outside the key range; an empty curve gives zero.
    T EvaluateClamp(float time) const;
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    void InvalidateCache()
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }
    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;
    int FindClosestKeyIndex(float time) const;
    // -1 outside the open key range, else the segment's left key.
    int FindSegment(float time) const;

    // ---- Infinity modes ----
    void SetPreInfinity(int scriptWrapMode);
    void SetPostInfinity(int scriptWrapMode);
    int GetPreInfinity() const { return WrapModeFromInfinityMode(m_PreInfinity); }
    int GetPostInfinity() const { return WrapModeFromInfinityMode(m_PostInfinity); }
    // The stored modes, as files and copies carry them.
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetPreInfinityInternal(int mode)
    {
        m_PreInfinity = mode;
        InvalidateCache();
    }
    void SetPostInfinityInternal(int mode)
    {
        m_PostInfinity = mode;
        InvalidateCache();
    }

    // ---- Float curve only (defined for T = float) ----
    T Evaluate(float time) const;
    T EvaluateWithoutCache(float time) const;
    float WrapTime(float time) const;
    int AddKeySmoothed(float time, float value);
    int MoveKey(int index, const KeyframeType& key);
    void SmoothTangents(int index, float weight);

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    T EvaluateUncached(float time) const;
    // Index of the first key whose time is greater (upper) or not less (lower).
    int UpperBound(float time) const;
    int LowerBound(float time) const;

    // Evaluation fills the caches; evaluating is still a read of the curve.
    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    dynamic_array<KeyframeType> m_Curve;
    int m_PreInfinity = kInfinityClamp;
    int m_PostInfinity = kInfinityClamp;
};

typedef AnimationCurveT<float> AnimationCurve;

// ---- The transfer -----------------------------------------------------------------------------
template <class T>
template <class TransferFunction>
void AnimationCurveT<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Keys are stored as they lie in memory (time, then each value, in
    // slope and out slope component), so a stream read copies them whole.
    static_assert(sizeof(KeyframeType) == sizeof(float) * (1 + 3 * CurveValueTraits<T>::kComponents),
                  "a key is its stored floats");
    bool keysRead = false;
    if constexpr (TransferFunction::IsReading())
    {
        auto& reader = transfer.GetCachedReader();
        if (!reader.HasActiveResourceImageRequest())
        {
            std::int32_t count = 0;
            transfer.Transfer("size", count);
            // A damaged count must never size the keys.
            if (reader.CheckCountFits(count, sizeof(KeyframeType)))
            {
                m_Curve.resize_uninitialized(static_cast<size_t>(count));
                if (count > 0)
                    transfer.ReadDirect(m_Curve.data(), static_cast<size_t>(count) * sizeof(KeyframeType));
            }
            else
                m_Curve.clear();
            keysRead = true;
        }
    }
    if (!keysRead)
        transfer.Transfer("m_Curve", m_Curve, 1);
    transfer.Transfer("m_PreInfinity", m_PreInfinity, 1);
    transfer.Transfer("m_PostInfinity", m_PostInfinity, 1);
    if constexpr (TransferFunction::IsReading())
        InvalidateCache();
}

// ---- The float curve's cached fast path ------------------------------------------------------
template <>
float AnimationCurveT<float>::EvaluateUncached(float time) const;

// Consecutive samples inside one segment cost the interval test and one cubic.
template <>
inline float AnimationCurveT<float>::Evaluate(float time) const
{
    if (m_Cache.Contains(time))
        return m_Cache.Sample(time);
    return EvaluateUncached(time);
}

template <>
float AnimationCurveT<float>::EvaluateWithoutCache(float time) const;
template <>
float AnimationCurveT<float>::WrapTime(float time) const;
template <>
int AnimationCurveT<float>::AddKeySmoothed(float time, float value);
template <>
int AnimationCurveT<float>::MoveKey(int index, const Keyframe& key);
template <>
void AnimationCurveT<float>::SmoothTangents(int index, float weight);

extern template class AnimationCurveT<float>;
extern template class AnimationCurveT<Vector3f>;
extern template class AnimationCurveT<Quaternionf>;
