// The particle random numbers, the min-max curves with their polynomial fits
// and integrals, the cubic solver and the min-max gradient.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Graphics/ParticleSystem/ParticleCurves.h"

namespace
{
AnimationCurve MakeCurve(std::initializer_list<AnimationCurve::KeyframeType> keys)
{
    AnimationCurve curve;
    curve.AssignKeys(keys.begin(), keys.end());
    return curve;
}

// A key with equal in and out slopes.
} // namespace

TEST(ParticleRandom, SeedingAndDrawsGiveTheKnownWords)
{
    const ParticleRandom zero(0);
    EXPECT_EQ(zero.GetState(), (RandState{0u, 1u, 1812433254u, 1900727103u}));

    ParticleRandom random(4920);
    const uint32_t u = random.Get();
    EXPECT_EQ(u, 963391810u);
    EXPECT_FLOAT_EQ(RandomWordToFloat(u), 0.8452533f);
    EXPECT_EQ(RandomWordToByte(u), 216);
}

TEST(ParticleRandom, TheDirectFirstWordMatchesTheGenerator)
{
    for (uint32_t seed : {0u, 1u, 4920u, 2527743459u, 0xFFFFFFFFu})
    {
        ParticleRandom random(seed);
        EXPECT_EQ(FirstRandomWordForSeed(seed), random.Get()) << seed;
    }
}

TEST(MinMaxCurve, EvaluatesEachModeAsStored)
{
    MinMaxCurve byDefault;
    EXPECT_FLOAT_EQ(byDefault.Evaluate(0.3f, 0.7f), 1.0f);
    byDefault.BuildPolynomials();
    EXPECT_FLOAT_EQ(byDefault.Evaluate(0.9f, 0.1f), 1.0f);

    // (0, 0) to (1, 2) with linear slopes, scalar 3: 3 at the middle, with and without the fit.
    MinMaxCurve ramp;
    ramp.minMaxState = kMinMaxCurve;
    ramp.maxCurve = MakeCurve({Key(0.0f, 0.0f, 2.0f), Key(1.0f, 2.0f, 2.0f)});
    ramp.scalar = 3.0f;
    EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f, 0.2f), 3.0f);
    ramp.BuildPolynomials();
    ASSERT_TRUE(ramp.polyValid);
    EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f, 0.9f), 3.0f);

    // Two curves: r 0 is the min curve, r 1 the max curve.
    MinMaxCurve two;
    two.minMaxState = kMinMaxTwoCurves;
    two.BuildPolynomials();
    EXPECT_FLOAT_EQ(two.Evaluate(0.4f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(two.Evaluate(0.4f, 1.0f), 1.0f);

    // Two constants are the first keys' values: max * r + min * (1 - r), scaled.
    MinMaxCurve constants;
    constants.minMaxState = kMinMaxTwoScalars;
    constants.minCurve = MakeCurve({Key(0.0f, 2.0f)});
    constants.maxCurve = MakeCurve({Key(0.0f, 6.0f)});
    constants.scalar = 0.5f;
    EXPECT_FLOAT_EQ(constants.Evaluate(0.0f, 0.25f), 1.5f);

    // A mode a damaged file brings is read as the constant.
    MinMaxCurve damaged;
    damaged.minMaxState = 7;
    damaged.scalar = 4.0f;
    EXPECT_FLOAT_EQ(damaged.Evaluate(0.5f, 0.5f), 4.0f);
}

TEST(MinMaxCurve, OnlyThreeKeysOverTheUnitRangeGetTheFit)
{
    const struct
    {
        AnimationCurve curve;
        bool fits;
    } cases[] = {
        {MakeCurve({Key(0.0f, 1.0f), Key(0.5f, 2.0f), Key(1.0f, 0.0f)}), true},
        {MakeCurve({Key(0.0f, 1.0f), Key(0.3f, 2.0f), Key(0.6f, 2.0f), Key(1.0f, 0.0f)}), false},
        {MakeCurve({Key(0.1f, 1.0f), Key(1.0f, 2.0f)}), false},
        {MakeCurve({Key(0.0f, 1.0f), Key(0.9f, 2.0f)}), false},
        {MakeCurve({Key(0.00005f, 1.0f), Key(1.00005f, 2.0f)}), true},
        {MakeCurve({Key(0.4f, 5.0f)}), true},
    };
    for (const auto& c : cases)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        curve.maxCurve = c.curve;
        curve.BuildPolynomials();
        EXPECT_EQ(curve.polyValid, c.fits) << c.curve.GetKeyCount() << " keys from " << c.curve.GetKey(0).time;
        // Fitted or not, the value is the curve's.
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            EXPECT_NEAR(curve.Evaluate(t, 1.0f), c.curve.Evaluate(t), 1e-4f) << t;
    }
}

TEST(MinMaxCurve, TheGeneralFormTakesAtMostEightSegments)
{
    auto keysAt = [](int n, float first, float last) {
        AnimationCurve curve;
        for (int i = 0; i < n; ++i)
            curve.AddKey(Key(first + (last - first) * float(i) / float(n - 1), float(i)));
        return curve;
    };
    EXPECT_TRUE(PolynomialCurve::IsRepresentable(AnimationCurve()));
    EXPECT_TRUE(PolynomialCurve::IsRepresentable(keysAt(9, 0.0f, 1.0f)));   // 8 pairs
    EXPECT_FALSE(PolynomialCurve::IsRepresentable(keysAt(10, 0.0f, 1.0f))); // 9 segments
    EXPECT_FALSE(PolynomialCurve::IsRepresentable(keysAt(8, 0.1f, 0.9f)));  // 7 pairs and two constants
    EXPECT_TRUE(PolynomialCurve::IsRepresentable(keysAt(7, 0.1f, 0.9f)));
}

// Integrals from 0 of curves with known closed forms, through the fit and the general form.
TEST(MinMaxCurve, IntegralRangesMatchTheClosedForms)
{
    const struct
    {
        const char* what;
        AnimationCurve curve;
        float scalar;
        float integralMin, integralMax;
        float doubleMin, doubleMax;
    } cases[] = {
        // v = 2: integral 2t (0..2), second integral t^2 (0..1).
        {"constant 2", MakeCurve({Key(0.0f, 2.0f), Key(1.0f, 2.0f)}), 1.0f, 0.0f, 2.0f, 0.0f, 1.0f},
        // v = 1 - 2t, scaled by 3: integral 3(t - t^2) peaks 0.75 at 0.5 and is 0 at 1;
        // second integral 3(t^2/2 - t^3/3), 0.5 at 1.
        {"falling line", MakeCurve({Key(0.0f, 1.0f, -2.0f), Key(1.0f, -1.0f, -2.0f)}), 3.0f, 0.0f, 0.75f, 0.0f, 0.5f},
        // v = -t: integral -t^2/2 down to -0.5, second -t^3/6 down to -1/6.
        {"negative ramp", MakeCurve({Key(0.0f, 0.0f, -1.0f), Key(1.0f, -1.0f, -1.0f)}), 1.0f, -0.5f, 0.0f,
         -1.0f / 6.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        curve.maxCurve = c.curve;
        curve.scalar = c.scalar;
        for (bool fitted : {true, false})
        {
            curve.BuildPolynomials();
            if (!fitted)
                curve.polyValid = false;
            float lo, hi;
            curve.GetIntegralRange(lo, hi);
            EXPECT_NEAR(lo, c.integralMin, 1e-4f) << c.what << " fitted " << fitted;
            EXPECT_NEAR(hi, c.integralMax, 1e-4f) << c.what << " fitted " << fitted;
            curve.GetDoubleIntegralRange(lo, hi);
            EXPECT_NEAR(lo, c.doubleMin, 1e-4f) << c.what << " fitted " << fitted;
            EXPECT_NEAR(hi, c.doubleMax, 1e-4f) << c.what << " fitted " << fitted;
        }
    }
}

TEST(MinMaxCurve, TheRangeCoversInteriorExtremaOfTheSegments)
{
    // Flat ends with a bump between: the hump at 0.5 rises above both key values.
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.maxCurve = MakeCurve({Key(0.0f, 0.0f, 4.0f), Key(1.0f, 0.0f, -4.0f)});
    curve.scalar = 2.0f;
    float lo, hi;
    curve.GetRange(lo, hi);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_NEAR(hi, 2.0f * curve.maxCurve.Evaluate(0.5f), 1e-4f);
    EXPECT_GT(hi, 1.0f);
}

TEST(CubicPolynomialRoots, FindsTheRealRootsOfEachKind)
{
    const struct
    {
        double k3, k2, k1, k0;
        int count;
        float roots[3];
    } cases[] = {
        {1.0, -6.0, 11.0, -6.0, 3, {1.0f, 2.0f, 3.0f}}, // (x-1)(x-2)(x-3)
        {1.0, 0.0, 0.0, -8.0, 1, {2.0f}},               // x^3 = 8
        {1.0, 0.0, 1.0, 0.0, 1, {0.0f}},                // x(x^2 + 1)
        {0.0, 1.0, 0.0, -4.0, 2, {2.0f, -2.0f}},        // quadratic
        {0.0, 1.0, 0.0, 4.0, 0, {}},                    // no real root
        {0.0, 0.0, 2.0, -1.0, 1, {0.5f}},               // linear
        {0.0, 0.0, 0.0, 1.0, 0, {}},                    // constant
    };
    for (const auto& c : cases)
    {
        float roots[3] = {};
        const int count = CubicPolynomialRoots(roots, c.k3, c.k2, c.k1, c.k0);
        ASSERT_EQ(count, c.count) << c.k3 << " " << c.k2 << " " << c.k1 << " " << c.k0;
        for (int i = 0; i < c.count; ++i)
        {
            bool found = false;
            for (int j = 0; j < count; ++j)
                found = found || std::fabs(roots[j] - c.roots[i]) < 1e-4f;
            EXPECT_TRUE(found) << "root " << c.roots[i];
        }
    }
}

TEST(MinMaxGradient, RandomColoursNeverQuiteReachTheMaximum)
{
    MinMaxGradient gradient;
    gradient.minMaxState = kMinMaxGradientTwoColors;
    gradient.minColor = ColorRGBA8(0, 0, 0, 255);
    gradient.maxColor = ColorRGBA8(255, 255, 255, 255);
    const struct
    {
        int randomByte;
        uint8_t channel;
    } cases[] = {{0, 0}, {128, 127}, {255, 254}};
    for (const auto& c : cases)
    {
        const ColorRGBA8 colour = gradient.Evaluate(0.5f, c.randomByte);
        EXPECT_EQ(colour.r, c.channel) << c.randomByte;
        EXPECT_EQ(colour.g, c.channel) << c.randomByte;
        EXPECT_EQ(colour.b, c.channel) << c.randomByte;
        EXPECT_EQ(colour.a, 255) << c.randomByte;
    }
    // A falling channel floors toward the minimum as well.
    EXPECT_EQ(BlendByRandomByte(ColorRGBA8(255, 0, 0, 0), ColorRGBA8(0, 0, 0, 0), 128).r, 127);
    // The default is white in every mode but a damaged one.
    MinMaxGradient white;
    EXPECT_EQ(white.Evaluate(0.3f, 9).GetUInt32(), 0xFFFFFFFFu);
}

TEST(MinMaxGradient, KeyListsAreCollectedForTheGradientsTheModeSamples)
{
    MinMaxGradient gradient;
    gradient.maxGradient.m_NumColorKeys = 3;
    gradient.maxGradient.m_ColorTimes[0] = 0;
    gradient.maxGradient.m_ColorTimes[1] = 30000;
    gradient.maxGradient.m_ColorTimes[2] = 65535;
    gradient.maxGradient.m_AlphaTimes[0] = 0;
    gradient.maxGradient.m_AlphaTimes[1] = 65535;
    const struct
    {
        int16_t mode;
        uint32_t maxCount, minCount;
    } cases[] = {{kMinMaxGradientGradient, 3, 0}, {kMinMaxGradientTwoGradients, 3, 2}, {kMinMaxGradientTwoColors, 3, 0}};
    for (const auto& c : cases)
    {
        gradient.minMaxState = c.mode;
        OptimizedGradient maxList, minList;
        minList.count = 99;
        gradient.CollectKeyTimes(maxList, minList);
        EXPECT_EQ(maxList.count, c.maxCount) << c.mode;
        EXPECT_EQ(minList.count, c.minCount) << c.mode;
        EXPECT_EQ(maxList.times[1], 30000u) << c.mode;
    }
}
