// The script generator: the xorshift recurrence and its seeding, and the
// distributions derived from one draw, at the ends of their ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Math/Rand.h"

namespace
{
// Comparing bits is stricter than comparing floats, since it also tells 0 from -0. Copying the
// bytes avoids reading a float through a pointer of another type.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// x = y = z = 0 makes the next draw w ^ (w >> 19).
Rand RandWhoseNextDrawIs(uint32_t w)
{
    Rand rand(0);
    rand.SetState({0, 0, 0, w});
    return rand;
}
}

TEST(Rand, SeedingAndTheNextDrawsFollowTheRecurrence)
{
    struct Case
    {
        uint32_t seed;
        RandState state;
        uint32_t draws[3];
    };
    // Each seeded word is the previous one times 0x6c078965 plus 1, modulo 2^32, starting from the
    // seed. Seed 0 therefore gives 0, 1, 0x6c078966, and seed 1 gives the same sequence one word
    // further on.
    const Case cases[] = {
        {0, {0x0, 0x1, 0x6c078966, 0x714acb3f}, {0x714ac516, 0x714ac336, 0x215638c0}},
        {1, {0x1, 0x6c078966, 0x714acb3f, 0xdbffe6dc}, {0xdbfff5aa, 0x8be31b0a, 0xacd72a7a}},
        {12345, {0x3039, 0x7770877e, 0x3459e2b7, 0x28cb6134}, {0x294b1dec, 0xdaf324cc, 0x2144297f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        Rand rand(c.seed);
        EXPECT_EQ(rand.GetState(), c.state);
        for (uint32_t draw : c.draws)
            EXPECT_EQ(rand.Get(), draw);
    }
    Rand small(0);
    small.SetState({1, 2, 3, 4});
    // With t = 1 ^ (1 << 11) = 0x801, the draw is 4 ^ (4 >> 19) ^ t ^ (t >> 8) = 4 ^ 0x801 ^ 8 =
    // 0x80d. The state then shifts down by one word and the draw becomes the last.
    EXPECT_EQ(small.Get(), 0x80du);
    EXPECT_EQ(small.GetState(), (RandState{2, 3, 4, 0x80d}));
}

TEST(Rand, ValueReachesExactlyZeroAndOne)
{
    EXPECT_EQ(Bits(RandomWordToFloat(0xFFFFFFFFu)), Bits(1.0f));
    // Only the low 23 bits count, so a word with just the top nine set gives 0. They are divided
    // by 2^23 - 1, not 2^23, which is why 1.0 can be reached.
    EXPECT_EQ(RandomWordToFloat(0xFF800000u), 0.0f);
    EXPECT_EQ(Bits(RandomWordToFloat(1)), 0x34000001u);
    Rand zero = RandWhoseNextDrawIs(0);
    EXPECT_EQ(RandomValue(zero), 0.0f);
    // 0x7FFFF0 >> 19 is 0xF, so the next draw is 0x7FFFFF, all 23 low bits set.
    Rand one = RandWhoseNextDrawIs(0x7FFFF0);
    EXPECT_EQ(RandomValue(one), 1.0f);
}

TEST(Rand, FloatRangeTakesMinAtOneAndMaxAtZeroAndAlwaysDraws)
{
    EXPECT_EQ(RangedRandomFloat(1.0f, 2.0f, 8.0f), 2.0f);
    EXPECT_EQ(RangedRandomFloat(0.0f, 2.0f, 8.0f), 8.0f);
    Rand rand(7);
    const RandState before = rand.GetState();
    // An empty float range still uses up a draw, unlike the integer version below, so later
    // numbers in the sequence do not depend on whether the bounds were equal.
    EXPECT_EQ(RandomRange(rand, 2.0f, 2.0f), 2.0f);
    EXPECT_NE(rand.GetState(), before);
}

TEST(Rand, IntegerRangeEdges)
{
    Rand rand(99);
    const RandState before = rand.GetState();
    EXPECT_EQ(RandomRangeInt(rand, 5, 5), 5);
    EXPECT_EQ(rand.GetState(), before);
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(RandomRangeInt(rand, 0, 1), 0);
        // The first bound is included and the second excluded, even when they are reversed: (1, 0)
        // can give only 1.
        EXPECT_EQ(RandomRangeInt(rand, 1, 0), 1);
        const int up = RandomRangeInt(rand, -3, 4);
        EXPECT_TRUE(up >= -3 && up < 4) << up;
        const int down = RandomRangeInt(rand, 4, -3);
        EXPECT_TRUE(down > -3 && down <= 4) << down;
    }
}

// The differences of the full int range overflow a signed int; they are
// taken unsigned, so these stay defined (checked under the sanitizers).
TEST(Rand, IntegerRangeOverTheFullIntRange)
{
    Rand rand(3);
    for (int i = 0; i < 200; ++i)
    {
        const int up = RandomRangeInt(rand, INT_MIN, INT_MAX);
        EXPECT_LT(up, INT_MAX);
        const int down = RandomRangeInt(rand, INT_MAX, INT_MIN);
        EXPECT_GT(down, INT_MIN);
    }
    Rand known = RandWhoseNextDrawIs(0x7FFFF0);
    // The span is 2^32 - 1, larger than the draw of 0x7FFFFF, so the remainder is the draw itself,
    // added to INT_MIN.
    EXPECT_EQ(RandomRangeInt(known, INT_MIN, INT_MAX), INT_MIN + 0x7FFFFF);
}

TEST(Rand, OnUnitSphereHasLengthOneFromTwoDraws)
{
    Rand rand(11);
    for (int i = 0; i < 100; ++i)
    {
        // The copy replays the same two draws: the first predicts z, the second only brings the
        // states level, so a different number of draws is caught.
        Rand copy = rand;
        const float t1 = RandomValue(copy);
        RandomValue(copy);
        const Vector3f point = RandomOnUnitSphere(rand);
        EXPECT_EQ(rand.GetState(), copy.GetState());
        EXPECT_EQ(point.z, RangedRandomFloat(t1, -1.0f, 1.0f));
        EXPECT_NEAR(std::sqrt(point.x * point.x + point.y * point.y + point.z * point.z), 1.0f, 1e-6f);
    }
}
