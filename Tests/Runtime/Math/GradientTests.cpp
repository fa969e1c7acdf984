/*
 * Checks gradients whose colour and alpha keys share one array of colours but have separate counts
 * and separate 16-bit times, where 65535 stands for time 1. Tests write the public fields
 * directly, then call Evaluate for a single colour, RepairLoadedKeys to fix bad counts, or
 * BuildOptimized to produce one merged table. The merged table is compared with Evaluate, so the
 * two have to agree at the key times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Gradient.h"

namespace
{
// Leaves the counts and times at their defaults: two colour keys and two alpha keys at 0 and
// 65535. Each key's alpha travels in the same ColorRGBA8 as its colour.
Gradient TwoKeys(ColorRGBA8 from, ColorRGBA8 to)
{
    Gradient g;
    g.m_Keys[0] = from;
    g.m_Keys[1] = to;
    return g;
}
} // namespace

TEST(Gradient, DefaultIsOpaqueWhiteEverywhere)
{
    Gradient g;
    for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 7.0f})
        EXPECT_EQ(g.Evaluate(t), ColorRGBA8(255, 255, 255, 255)) << t;
}

TEST(Gradient, BlackToWhite)
{
    Gradient g = TwoKeys(ColorRGBA8(0, 0, 0, 255), ColorRGBA8(255, 255, 255, 255));
    struct Case
    {
        float time;
        int channel;
    };
    // Halfway, the weight is 128 of 256, and 255 x 128 / 256 = 127.5 drops to 127. Times outside 0
    // to 1 hold the end keys, and NaN reads as the start.
    const Case cases[] = {
        {0.5f, 127}, {-3.0f, 0}, {0.0f, 0}, {1.0f, 255}, {2.0f, 255}, {NAN, 0},
    };
    for (const Case& c : cases)
    {
        ColorRGBA8 color = g.Evaluate(c.time);
        EXPECT_EQ(color, ColorRGBA8(c.channel, c.channel, c.channel, 255)) << c.time;
    }
}

TEST(Gradient, DescendingChannelsFloor)
{
    // 255 + floor(-255 x 128 / 256) = 127.
    Gradient g = TwoKeys(ColorRGBA8(255, 200, 0, 255), ColorRGBA8(0, 100, 0, 255));
    ColorRGBA8 c = g.Evaluate(0.5f);
    // Rounding towards zero would turn -127.5 into -127 and give 128, so the direction of rounding
    // shows only on a falling channel.
    EXPECT_EQ(c.r, 127);
    EXPECT_EQ(c.g, 150);
}

TEST(Gradient, KeysBeforeFirstTimeAndAlphaKeys)
{
    Gradient g = TwoKeys(ColorRGBA8(10, 20, 30, 0), ColorRGBA8(110, 120, 130, 200));
    // Only the colour time moves. Time 0 now lies before the first colour key, which is held
    // instead of extrapolated.
    g.m_ColorTimes[0] = 32768;
    EXPECT_EQ(g.Evaluate(0.0f), ColorRGBA8(10, 20, 30, 0));
    // Alpha keys run over their own times.
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 65535;
    // Time 0.5 is still just before the first colour key, yet alpha is already halfway: 200 x 128
    // / 256 = 100.
    EXPECT_EQ(g.Evaluate(0.5f).a, 100);
}

TEST(Gradient, EqualKeyTimesDoNotDivideByZero)
{
    Gradient g = TwoKeys(ColorRGBA8(0, 0, 0, 0), ColorRGBA8(255, 255, 255, 255));
    // Both segments have zero length, so no weight can be computed, and the first key's colour is
    // returned even for a later time. The four equal times merge into one entry.
    g.m_ColorTimes[0] = g.m_ColorTimes[1] = 1000;
    g.m_AlphaTimes[0] = g.m_AlphaTimes[1] = 1000;
    EXPECT_EQ(g.Evaluate(0.5f), ColorRGBA8(0, 0, 0, 0));
    OptimizedGradient o;
    g.BuildOptimized(o);
    EXPECT_EQ(o.count, 1u);
}

TEST(Gradient, RepairLoadedKeys)
{
    struct Case
    {
        int colorKeys, alphaKeys;
        int expectedColorKeys, expectedAlphaKeys;
    };
    // Counts below 2 are raised to 2 and counts above 8 cut to 8, with colour and alpha treated
    // separately.
    const Case cases[] = {{0, 2, 2, 2}, {1, 3, 2, 3}, {3, 1, 3, 2}, {200, 9, 8, 8}, {8, 0, 8, 2}};
    for (const Case& c : cases)
    {
        Gradient g;
        // Every slot is filled, whatever the count, and the times start at 7, so a first time
        // reset to 0 can be told from one left alone.
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
        {
            g.m_Keys[i] = ColorRGBA8(uint8_t(10 * i), 1, 2, uint8_t(20 * i + 5));
            g.m_ColorTimes[i] = g.m_AlphaTimes[i] = uint16_t(1000 * i + 7);
        }
        g.m_NumColorKeys = uint8_t(c.colorKeys);
        g.m_NumAlphaKeys = uint8_t(c.alphaKeys);
        g.RepairLoadedKeys();
        EXPECT_EQ(g.m_NumColorKeys, c.expectedColorKeys);
        EXPECT_EQ(g.m_NumAlphaKeys, c.expectedAlphaKeys);
        if (c.colorKeys < 2)
        {
            // key1 becomes key0 entirely, its alpha too.
            EXPECT_EQ(g.m_Keys[1], g.m_Keys[0]);
            EXPECT_EQ(g.m_ColorTimes[0], 0);
            EXPECT_EQ(g.m_ColorTimes[1], 65535);
        }
        if (c.alphaKeys < 2)
        {
            EXPECT_EQ(g.m_Keys[1].a, g.m_Keys[0].a);
            EXPECT_EQ(g.m_AlphaTimes[1], 65535);
        }
    }
}

TEST(Gradient, CountsAboveEightNeverReadPastTheKeys)
{
    // Straight from a damaged file, before the repair: only eight keys are used.
    Gradient g;
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        g.m_Keys[i] = ColorRGBA8(uint8_t(30 * i), 0, 0, 255);
        // The last time is 7 x 9000 = 63000, below 65535, so sampling at 1.0 falls past key 7.
        g.m_ColorTimes[i] = g.m_AlphaTimes[i] = uint16_t(i * 9000);
    }
    g.m_NumColorKeys = 255;
    g.m_NumAlphaKeys = 255;
    EXPECT_EQ(g.Evaluate(1.0f).r, 210); // last key's colour: the time is held at key 7
    OptimizedGradient o;
    g.BuildOptimized(o);
    // Colour and alpha times coincide pairwise, so sixteen times merge into eight.
    EXPECT_EQ(o.count, 8u);
}

TEST(Gradient, BuildOptimizedDefault)
{
    Gradient g;
    OptimizedGradient o;
    g.BuildOptimized(o);
    EXPECT_EQ(o.count, 2u);
    EXPECT_EQ(o.times[0], 0u);
    EXPECT_EQ(o.times[1], 65535u);
    EXPECT_EQ(o.colors[0], ColorRGBA8(255, 255, 255, 255));
    EXPECT_EQ(o.colors[1], ColorRGBA8(255, 255, 255, 255));
    // The reciprocal is 2^24 / 65535 rounded down, plus one: 256 + 1.
    EXPECT_EQ(o.reciprocals[1], 257u);
}

TEST(Gradient, BuildOptimizedMergesAndSortsTimes)
{
    Gradient g = TwoKeys(ColorRGBA8(0, 0, 0, 0), ColorRGBA8(255, 255, 255, 255));
    g.m_NumColorKeys = 3;
    g.m_Keys[2] = ColorRGBA8(0, 0, 255, 255);
    g.m_ColorTimes[0] = 0;
    g.m_ColorTimes[1] = 30000;
    g.m_ColorTimes[2] = 65535;
    g.m_NumAlphaKeys = 3;
    // The colour and alpha times share 0 and 30000, so six times collapse into four, and 10000
    // needs a colour interpolated between colour keys.
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 10000;
    g.m_AlphaTimes[2] = 30000;

    OptimizedGradient o;
    g.BuildOptimized(o);
    const uint32_t expectedTimes[] = {0, 10000, 30000, 65535};
    ASSERT_EQ(o.count, 4u);
    for (uint32_t k = 0; k < o.count; ++k)
    {
        EXPECT_EQ(o.times[k], expectedTimes[k]);
        EXPECT_EQ(o.colors[k], g.Evaluate(float(expectedTimes[k]) / 65535.0f));
    }
    // Entry k holds the reciprocal of the interval ending at k: 10000 - 0 gives 1677 + 1, and
    // 65535 - 30000 = 35535 gives 472 + 1.
    EXPECT_EQ(o.reciprocals[1], 16777216u / 10000u + 1u);
    EXPECT_EQ(o.reciprocals[3], 16777216u / 35535u + 1u);
}
