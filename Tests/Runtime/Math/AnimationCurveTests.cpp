/*
 * Checks keyframed curves: sampling with and without the cache, wrapping outside the key range,
 * editing keys and searching them. Tests build a curve, mostly through the small helpers below,
 * then sample or edit it and compare with hand-worked values or with a second route to the same
 * answer. EvaluateWithoutCache is that second route for Evaluate, whose curve object carries a
 * cache from one call to the next, so the order of samples on one curve matters. No curve is
 * shared between tests, so the tests themselves can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Math/AnimationCurve.h"

namespace
{
// As a slope, infinity marks a segment that steps instead of interpolating; as a time or a range
// bound it stands for degenerate input and for the range of an empty curve.
const float kInf = std::numeric_limits<float>::infinity();

// The modes go through the Internal setters, so callers pass the stored kInfinity constants, not
// the script wrap numbers that SetPreInfinity and SetPostInfinity translate.
AnimationCurve Curve(std::vector<Keyframe> keys, int preMode = kInfinityClamp, int postMode = kInfinityClamp)
{
    AnimationCurve curve;
    curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
    curve.SetPreInfinityInternal(preMode);
    curve.SetPostInfinityInternal(postMode);
    return curve;
}

AnimationCurve ZeroToOne(int mode) { return Curve({Keyframe(0, 0), Keyframe(1, 1)}, mode, mode); }

// The slopes are assigned after construction because the constructor used here takes only time and
// value.
Keyframe Key(float time, float value, float inSlope, float outSlope)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}
} // namespace

TEST(AnimationCurve, TwoKeysInEachInfinityMode)
{
    struct Case
    {
        int mode;
        float time;
        float value;
    };
    // With a period of 1, repeat maps 2.5 to 0.5, and maps 1.0 to 0, the start of the next cycle,
    // where clamp still reads 1. Ping-pong runs backwards in odd cycles, so 1.25 becomes s = 0.75
    // and gives 3 x 0.5625 - 2 x 0.421875 = 0.84375. Repeat takes -0.75 to s = 0.25, giving
    // 0.15625.
    const Case cases[] = {
        {kInfinityClamp, 0.5f, 0.5f},    {kInfinityClamp, 1.0f, 1.0f},   {kInfinityRepeat, 1.0f, 0.0f},
        {kInfinityClamp, 2.5f, 1.0f},    {kInfinityRepeat, 2.5f, 0.5f},  {kInfinityPingPong, 2.5f, 0.5f},
        // Zero slopes: the Hermite value at s is 3s^2 - 2s^3.
        {kInfinityPingPong, 1.25f, 0.84375f}, {kInfinityRepeat, -0.75f, 0.15625f}, {kInfinityClamp, -4.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A new curve for each case means the first sample starts without a cached segment from an
        // earlier case.
        AnimationCurve curve = ZeroToOne(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.mode << " " << c.time;
        // The second sample comes out of the cache.
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.mode << " " << c.time;
    }
}

TEST(AnimationCurve, RepeatingSamplesReuseTheShiftedSegment)
{
    // One curve serves all samples, so cached state carries over. The step of 0.37 is shorter than
    // the segments of length 1, so neighbouring samples often share a segment, and the range
    // covers several cycles of length 2 on both sides of the keys.
    AnimationCurve curve = Curve({Key(0, 0, 1, 1), Key(1, 1, 1, 1), Key(2, 0, -1, -1)}, kInfinityRepeat, kInfinityRepeat);
    for (float t = -3.0f; t < 7.0f; t += 0.37f)
        EXPECT_NEAR(curve.Evaluate(t), curve.EvaluateWithoutCache(t), 1e-5f) << t;
}

TEST(AnimationCurve, EvaluateWithoutCacheAgreesWithEvaluate)
{
    const std::vector<Keyframe> keys = {Key(0, 1, 0, 2), Key(0.5f, 3, -1, 4), Key(2, -1, 0.5f, 0.5f), Key(3, 0, 0, 0)};
    const int modes[] = {kInfinityPingPong, kInfinityRepeat, kInfinityClamp};
    // The times fall before, on, between and after the keys. The last key's time, 3, is left out
    // because the two methods differ there in repeat mode; it is checked separately below.
    const float times[] = {-5.5f, -0.25f, 0.0f, 0.2f, 0.5f, 1.1f, 2.0f, 2.9f, 3.5f, 8.25f};
    for (int pre : modes)
        for (int post : modes)
        {
            // Both modes vary independently, so a mix-up of the pre and post sides would show up
            // as a difference.
            AnimationCurve curve = Curve(keys, pre, post);
            for (float t : times)
                EXPECT_NEAR(curve.Evaluate(t), curve.EvaluateWithoutCache(t), 1e-6f)
                    << "pre " << pre << " post " << post << " t " << t;
        }
    // The one difference: at the last key's time a repeating curve already
    // wraps to its first key, while the unwrapped time still reads the last.
    AnimationCurve repeating = Curve(keys, kInfinityRepeat, kInfinityRepeat);
    EXPECT_EQ(repeating.Evaluate(3.0f), 1.0f);
    EXPECT_EQ(repeating.EvaluateWithoutCache(3.0f), 0.0f);
}

TEST(AnimationCurve, KeysCloserThanATenthOfAMillisecondUseTheFloorInterval)
{
    // The keys lie 0.00005 apart, half the floor of 0.0001. Dividing by the real interval would
    // give coeff[0] = -1.6e13 instead of -2e12.
    AnimationCurve curve = Curve({Key(0, 0, 0, 0), Key(0.00005f, 1, 0, 0)});
    curve.Evaluate(0.00001f);
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, 0, 1, 0.0f);
    // With dx = 0.0001: coeff[0] = -2 dy / dx^3, coeff[1] = 3 dy / dx^2.
    EXPECT_NEAR(cache.coeff[0], -2.0f / 1e-12f, 1e7f);
    EXPECT_NEAR(cache.coeff[1], 3.0f / 1e-8f, 1e3f);
    // Only the divisor is floored: the cached segment still ends at the real key time.
    EXPECT_EQ(cache.timeEnd, 0.00005f);
}

TEST(AnimationCurve, InfiniteOutSlopeHoldsTheKeyValue)
{
    // The infinite out slope on the left key is enough to hold its value 2 right up to the next
    // key. Exact equality is used because a held value involves no interpolation.
    AnimationCurve curve = Curve({Key(0, 2, 0, kInf), Key(1, 5, 0, 0)});
    for (float t : {0.0f, 0.3f, 0.99f})
    {
        EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
        EXPECT_EQ(curve.EvaluateWithoutCache(t), 2.0f) << t;
    }
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, VectorStepsPerComponentQuaternionStepsWhole)
{
    AnimationCurveT<Vector3f> vector;
    KeyframeT<Vector3f> v0(0, Vector3f(0, 0, 0));
    KeyframeT<Vector3f> v1(1, Vector3f(1, 1, 1));
    // Only y is stepped, so x and z still interpolate to 0.5 while y stays at 0.
    v0.outSlope.y = kInf;
    vector.AddKey(v0);
    vector.AddKey(v1);
    const Vector3f half = vector.EvaluateClamp(0.5f);
    EXPECT_NEAR(half.x, 0.5f, 1e-6f);
    EXPECT_EQ(half.y, 0.0f);
    EXPECT_NEAR(half.z, 0.5f, 1e-6f);

    AnimationCurveT<Quaternionf> rotation;
    KeyframeT<Quaternionf> q0(0, Quaternionf(0, 0, 0, 1));
    KeyframeT<Quaternionf> q1(1, Quaternionf(1, 1, 1, 0));
    // One infinite component holds the whole rotation at the left key, since mixing held and
    // interpolated components would not give a meaningful quaternion. The infinity sits on the
    // right key's in slope here, so either end of a segment can make it step.
    q1.inSlope.z = kInf;
    rotation.AddKey(q0);
    rotation.AddKey(q1);
    EXPECT_EQ(rotation.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(rotation.EvaluateClamp(3.0f), Quaternionf(1, 1, 1, 0));
}

TEST(AnimationCurve, ScriptWrapModesMapOntoThreeStoredModes)
{
    struct Case
    {
        int set;
        int stored;
        int readBack;
    };
    // Setting and reading back is not a round trip for every number: 0, 1 and the unknown 77 are
    // all stored as clamp, and clamp reads back as 8. Only 2, 4 and 8 return unchanged.
    const Case cases[] = {{0, kInfinityClamp, 8}, {1, kInfinityClamp, 8}, {2, kInfinityRepeat, 2},
                          {4, kInfinityPingPong, 4}, {8, kInfinityClamp, 8}, {77, kInfinityClamp, 8}};
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.GetPreInfinityInternal(), c.stored) << c.set;
        EXPECT_EQ(curve.GetPreInfinity(), c.readBack) << c.set;
        EXPECT_EQ(curve.GetPostInfinity(), c.readBack) << c.set;
    }
}

TEST(AnimationCurve, AddKeyOnATakenTimeChangesNothing)
{
    AnimationCurve curve = Curve({Key(0, 0, 3, 3), Key(1, 1, 3, 3)});
    EXPECT_EQ(curve.AddKey(Keyframe(1, 9)), -1);
    // A refused smoothed key must leave its neighbours' tangents alone too, which is why the slope
    // of 3 is checked below.
    EXPECT_EQ(curve.AddKeySmoothed(0, 9), -1);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(0).inSlope, 3.0f);
    EXPECT_EQ(curve.GetKey(1).value, 1.0f);
    // A successful insert returns the key's sorted position: 0.5 lands between the two keys at
    // index 1, then 7 goes after the three keys present at index 3.
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 4)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(7, 4)), 3);
}

TEST(AnimationCurve, AddKeySmoothedSmoothsItselfAndItsNeighbours)
{
    // The starting slopes of 9 match no expected result, so a tangent that was not recomputed is
    // noticed. After the insert the segment slopes are (3 - 0) / 1 = 3 and (2 - 3) / 1 = -1; the
    // end keys take their only side and the middle key averages them to 1.
    AnimationCurve curve = Curve({Key(0, 0, 9, 9), Key(2, 2, 9, 9)});
    EXPECT_EQ(curve.AddKeySmoothed(1, 3), 1);
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, 3.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(1).outSlope, 0.5f * 3.0f + 0.5f * -1.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(2).inSlope, -1.0f);
}

TEST(AnimationCurve, SmoothTangentsWeightPicksASide)
{
    struct Case
    {
        float weight;
        float slope;
    };
    // Towards the previous key the slope is 2, towards the next -1.
    const Case cases[] = {{1.0f, 2.0f}, {-1.0f, -1.0f}, {0.0f, 0.5f}};
    for (const Case& c : cases)
    {
        AnimationCurve curve = Curve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(2, 1)});
        curve.SmoothTangents(1, c.weight);
        EXPECT_FLOAT_EQ(curve.GetKey(1).inSlope, c.slope) << c.weight;
        EXPECT_FLOAT_EQ(curve.GetKey(1).outSlope, c.slope) << c.weight;
    }
}

TEST(AnimationCurve, MoveKeyNeverLosesAKeyToItsNeighbour)
{
    struct Case
    {
        float newTime;
        float keptTime;
    };
    // Key 1 (time 1) moves among keys 0, 2, 3.
    const Case cases[] = {{2.000005f, 1.0f}, {0.0f, 1.0f}, {3.0f, 1.0f}, {2.5f, 2.5f}, {-1.0f, -1.0f}};
    for (const Case& c : cases)
    {
        AnimationCurve curve = Curve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2), Keyframe(3, 3)});
        // The returned index has to be used from here on, because a move can reorder the keys:
        // time 2.5 puts the key at index 2, and -1 at index 0. The new value is taken even when
        // the new time is refused.
        const int index = curve.MoveKey(1, Keyframe(c.newTime, 7));
        ASSERT_EQ(curve.GetKeyCount(), 4) << c.newTime;
        EXPECT_EQ(curve.GetKey(index).time, c.keptTime) << c.newTime;
        EXPECT_EQ(curve.GetKey(index).value, 7.0f);
    }
}

TEST(AnimationCurve, SearchesAndRanges)
{
    AnimationCurve curve = Curve({Keyframe(0, 0), Keyframe(1, 0), Keyframe(2, 0), Keyframe(4, 0)});
    struct Case
    {
        float time;
        int closest;
        int segment;
    };
    // Ties go to the earlier key: 0.5 gives key 0 and 3 gives key 2. An inner key's time belongs
    // to the segment that ends there, so time 1 is in segment 0, while the first and last key
    // times and anything beyond them give -1.
    const Case cases[] = {{-1, 0, -1}, {0, 0, -1}, {0.5f, 0, 0}, {1, 1, 0}, {1.6f, 2, 1}, {3, 2, 2}, {4, 3, -1}, {9, 3, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(curve.FindClosestKeyIndex(c.time), c.closest) << c.time;
        EXPECT_EQ(curve.FindSegment(c.time), c.segment) << c.time;
    }
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 4.0f));
    AnimationCurve empty;
    // The empty range is inverted, minimum above maximum, so a caller must not treat it as a real
    // interval.
    EXPECT_EQ(empty.GetRange(), std::make_pair(kInf, -kInf));
    EXPECT_EQ(empty.FindSegment(1), -1);
}

TEST(AnimationCurve, HintedSearchFindsTheSameKeysAsABinarySearch)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < 40; ++i)
        keys.push_back(Keyframe(i * 0.25f, 0));
    AnimationCurve curve = Curve(keys);
    AnimationCurve::Cache none;
    // An index of -1 means there is no hint, which gives the plain search used as the reference.
    none.index = -1;
    for (int hint = 0; hint < 40; hint += 3)
        for (float t = -0.5f; t < 10.5f; t += 0.1f)
        {
            // A new cache for each sample keeps the hint at the chosen value, including hints far
            // from the sampled time and the last key, 39.
            AnimationCurve::Cache hinted;
            hinted.index = hint;
            int lhs = 0, rhs = 0, bareLhs = 0, bareRhs = 0;
            curve.FindIndexForSampling(hinted, t, lhs, rhs);
            curve.FindIndexForSampling(none, t, bareLhs, bareRhs);
            EXPECT_EQ(lhs, bareLhs) << hint << " " << t;
            EXPECT_EQ(rhs, bareRhs) << hint << " " << t;
        }
}

// Keys that share one time leave no range: wrapping returns the first time.
TEST(AnimationCurve, KeysOfOneTimeWrapWithoutDividingByZero)
{
    // SetKeys is needed to build this curve, since AddKey refuses a time that is already taken.
    const Keyframe keys[] = {Keyframe(2, 5), Keyframe(2, 6)};
    for (int mode : {kInfinityPingPong, kInfinityRepeat})
    {
        AnimationCurve curve;
        curve.SetKeys(keys, 2);
        curve.SetPreInfinityInternal(mode);
        curve.SetPostInfinityInternal(mode);
        EXPECT_EQ(curve.WrapTime(7.0f), 2.0f) << mode;
        EXPECT_EQ(curve.WrapTime(-3.0f), 2.0f) << mode;
        // Only finiteness is required, leaving open which of the two values, 5 or 6, is returned.
        EXPECT_TRUE(std::isfinite(curve.Evaluate(7.0f))) << mode;
        EXPECT_TRUE(std::isfinite(curve.EvaluateWithoutCache(-3.0f))) << mode;
    }
}

TEST(AnimationCurve, EmptyCurvesEvaluateToZero)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1), 0.0f);
    EXPECT_EQ(curve.EvaluateClamp(1), 0.0f);
    EXPECT_EQ(curve.WrapTime(3), 0.0f);
    AnimationCurveT<Quaternionf> rotation;
    // The empty result is all zeros, not the identity rotation, so it has no length to normalise
    // by.
    EXPECT_EQ(rotation.EvaluateClamp(1), Quaternionf(0, 0, 0, 0));
    AnimationCurve one = Curve({Keyframe(1, 4)});
    EXPECT_EQ(one.Evaluate(-2), 4.0f);
    EXPECT_EQ(one.EvaluateClamp(9), 4.0f);
}

TEST(AnimationCurve, NonFiniteKeysAndTimesEvaluateWithoutHanging)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The times are neither sorted nor comparable: every ordered comparison with NaN is false, so
    // a search cannot rely on its usual ordering here.
    const std::vector<Keyframe> keys = {Key(0, 0, nan, kInf), Key(nan, 1, 0, 0), Key(kInf, nan, 0, 0), Key(-kInf, 2, 0, 0)};
    for (int mode : {kInfinityPingPong, kInfinityRepeat, kInfinityClamp})
    {
        AnimationCurve curve = Curve(keys, mode, mode);
        // 1e30 guards against wrapping by repeated subtraction, which would make no progress
        // because a small period vanishes in rounding at that size. The results are ignored;
        // returning at all is the check.
        for (float t : {nan, kInf, -kInf, 0.5f, 1e30f})
        {
            curve.Evaluate(t);
            curve.EvaluateWithoutCache(t);
            curve.EvaluateClamp(t);
        }
    }
    SUCCEED();
}

TEST(AnimationCurve, InterpolateKeyframeInsideAndOutsideTheSegment)
{
    const Keyframe lhs = Key(0, 0, 0, 0);
    const Keyframe rhs = Key(2, 2, 0, 0);
    const Keyframe middle = InterpolateKeyframe(lhs, rhs, 1.0f);
    EXPECT_FLOAT_EQ(middle.value, 1.0f);
    // d/ds of 2 (3s^2 - 2s^3) at 0.5 is 3, over dx 2.
    EXPECT_FLOAT_EQ(middle.inSlope, 1.5f);
    // Past the segment the requested time is kept, but the value is that of the right key and the
    // tangent is flat.
    const Keyframe after = InterpolateKeyframe(lhs, rhs, 5.0f);
    EXPECT_EQ(after.time, 5.0f);
    EXPECT_EQ(after.value, 2.0f);
    EXPECT_EQ(after.outSlope, 0.0f);
    const Keyframe stepped = InterpolateKeyframe(Key(0, 3, 0, kInf), rhs, 1.0f);
    EXPECT_EQ(stepped.value, 3.0f);
    EXPECT_EQ(stepped.inSlope, kInf);
}
