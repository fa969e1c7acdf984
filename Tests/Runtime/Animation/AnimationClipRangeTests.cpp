// Cutting a clip's curves to a time range, and closing a cut into a loop.
#include "AnimationTestEnvironment.h"

#include "Runtime/Animation/AnimationCurveUtility.h"

namespace
{
using AnimationClipRange = AnimationFixture;

// Samples the parabola t^2 and gives every key its true derivative 2t on both sides. A cubic
// Hermite segment with exact end values and slopes reproduces a parabola exactly, so a cut at any
// time between keys has a known answer: at 0.5 the value is 0.25 and the slope 1.
AnimationCurve Ramp(std::vector<float> times)
{
    AnimationCurve curve;
    for (float t : times)
    {
        Keyframe key(t, t * t);
        key.inSlope = key.outSlope = 2 * t;
        curve.AddKey(key);
    }
    return curve;
}

std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}
} // namespace

TEST(ExtractCurveRange, CutsBetweenKeysInterpolateAndKeepTheInnerKeys)
{
    const AnimationCurve source = Ramp({0, 1, 2, 3});
    struct Case
    {
        float start;
        float stop;
        std::vector<float> times;
    };
    // Expected times are source times minus the start asked for. Cutting 0.5 to 2.5 interpolates
    // new keys at both ends, which land on 0 and 2, while the inner keys 1 and 2 move to 0.5 and
    // 1.5.
    const Case cases[] = {
        {0.5f, 2.5f, {0.0f, 0.5f, 1.5f, 2.0f}},
        // Within 1 ms of a key the key itself is taken (still moved by the start asked for).
        {1.0005f, 2.9995f, {-0.0005f, 0.9995f, 1.9995f}},
        // Before the first key the cut starts with that key, at (first - start).
        {-1.0f, 1.5f, {1.0f, 2.0f, 2.5f}},
    };
    for (const Case& c : cases)
    {
        AnimationCurve cut;
        ASSERT_TRUE(ExtractCurveRange(source, cut, c.start, c.stop)) << c.start;
        const std::vector<float> times = Times(cut);
        // Fatal on purpose: the loop below indexes both vectors by the same i.
        ASSERT_EQ(times.size(), c.times.size()) << c.start;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 1e-5f) << c.start << " " << i;
    }
    AnimationCurve cut;
    ExtractCurveRange(source, cut, 0.5f, 2.5f);
    // The interpolated ends carry the Hermite value and slope of t^2.
    EXPECT_NEAR(cut.GetKey(0).value, 0.25f, 1e-5f);
    EXPECT_NEAR(cut.GetKey(0).outSlope, 1.0f, 1e-4f);
    // This is the source key from time 1, carried over without interpolation, so its value is
    // compared exactly. Key 3 is the interpolated end at 2.5, where 2.5 squared is 6.25.
    EXPECT_EQ(cut.GetKey(1).value, 1.0f);
    EXPECT_NEAR(cut.GetKey(3).value, 6.25f, 1e-4f);
}

TEST(ExtractCurveRange, ShortCutsAndLoneKeysMakeNoCurve)
{
    AnimationCurve cut;
    // The range is only 0.9 ms long, which is too short to give a curve.
    EXPECT_FALSE(ExtractCurveRange(Ramp({0, 1, 2, 3}), cut, 1.2f, 1.2009f));
    EXPECT_FALSE(ExtractCurveRange(Ramp({0, 1}), cut, 4.0f, 5.0f)) << "both ends clamp to the last key";
    // The lone key at 1 lies well inside the range, yet one key does not make a curve.
    EXPECT_FALSE(ExtractCurveRange(Ramp({1}), cut, 0.0f, 5.0f));
    // All three refusals shared this curve, so the count also shows that a refused cut leaves no
    // keys behind.
    EXPECT_EQ(cut.GetKeyCount(), 0);
}

TEST_F(AnimationClipRange, TheDestinationGetsOneClampedRecordPerCurveWithKeysInRange)
{
    AnimationClip& source = MakeClip("Source");
    const AnimationCurve ramp = Ramp({0, 1, 2, 3});
    const AnimationCurve late = Ramp({5, 6});
    source.SetCurve("Hand", kTransformClassID, PPtr<MonoScript>(), "m_LocalPosition.x", &ramp);
    source.SetCurve("", 23, PPtr<MonoScript>(), "m_Range", &ramp);
    source.SetCurve("", 23, PPtr<MonoScript>(), "m_Intensity", &late);
    // A marker set by hand on the m_Range record, to show that the hash travels with the curve.
    source.GetFloatCurves()[0].hash = 77;
    AnimationClip& destination = MakeClip("Cut");
    // The bounds are passed in reverse. The last key ending up at 2.0, which is 2.5 - 0.5, shows
    // that they are put in order before the cut.
    AnimationClip::ExtractRange(source, destination, 2.5f, 0.5f, false);
    ASSERT_EQ(destination.GetPositionCurves().size(), 1u);
    EXPECT_EQ(destination.GetPositionCurves()[0].path, "Hand");
    ASSERT_EQ(destination.GetFloatCurves().size(), 1u) << "a curve whose keys all lie after the range is dropped";
    const FloatCurve& cut = destination.GetFloatCurves()[0];
    EXPECT_EQ(cut.attribute, "m_Range");
    EXPECT_EQ(cut.classID, 23);
    EXPECT_EQ(cut.hash, 77u);
    EXPECT_EQ(cut.curve.GetPreInfinityInternal(), kInfinityClamp);
    EXPECT_EQ(cut.curve.GetPostInfinityInternal(), kInfinityClamp);
    EXPECT_EQ(Times(cut.curve).back(), 2.0f);
    EXPECT_TRUE(destination.GetEvents().empty());
}

TEST_F(AnimationClipRange, ALoopFrameRepeatsTheFirstKeyOneFrameAfterTheEnd)
{
    AnimationClip& source = MakeClip("Source");
    // The sample rate sets the length of the extra frame: at 30 it is 1/30 s, so a cut two seconds
    // long closes at about 2.0333.
    source.SetSampleRate(30);
    const AnimationCurve ramp = Ramp({0, 1, 2, 3});
    source.SetCurve("", 23, PPtr<MonoScript>(), "m_Range", &ramp);
    source.GetRotationCurves().push_back(QuaternionCurve());
    AnimationCurveT<Quaternionf>& rotation = source.GetRotationCurves()[0].curve;
    rotation.AddKey(KeyframeT<Quaternionf>(0, Quaternionf(0, 0, 0, 1)));
    // The rotation ends at 2, before the range does. Its cut therefore has keys at 0 and 1, and
    // the loop key makes three.
    rotation.AddKey(KeyframeT<Quaternionf>(2, Quaternionf(0, 0.6f, 0, 0.8f)));
    AnimationClip& destination = MakeClip("Loop");
    AnimationClip::ExtractRange(source, destination, 1.0f, 3.0f, true);
    const AnimationCurve& looped = destination.GetFloatCurves()[0].curve;
    // Source keys 1, 2 and 3 move to 0, 1 and 2, and the loop key is the fourth.
    ASSERT_EQ(looped.GetKeyCount(), 4);
    EXPECT_NEAR(looped.GetKey(3).time, 2.0f + 1.0f / 30.0f, 1e-6f);
    EXPECT_EQ(looped.GetKey(3).value, looped.GetKey(0).value);
    // Both ends of the seam take one slope over it.
    EXPECT_EQ(looped.GetKey(0).outSlope, looped.GetKey(0).inSlope);
    const AnimationCurveT<Quaternionf>& rotationLoop = destination.GetRotationCurves()[0].curve;
    ASSERT_EQ(rotationLoop.GetKeyCount(), 3);
    // The loop frame follows the range asked for, not the keys found in it.
    EXPECT_NEAR(rotationLoop.GetKey(2).time, 2.0f + 1.0f / 30.0f, 1e-6f);
    // A quaternion and its negative are the same rotation, so the repeated key may need its sign
    // flipped. A dot product of at least zero keeps the interpolation over the seam on the shorter
    // arc.
    EXPECT_GE(Dot(rotationLoop.GetKey(2).value, rotationLoop.GetKey(1).value), 0.0f);
}
