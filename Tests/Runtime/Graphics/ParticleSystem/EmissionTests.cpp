// How many particles a step starts: the rate, the wrap of a looping cycle,
// the bursts, and the limits that keep a damaged value from overflowing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"

namespace
{
const Vector3f kStill(0.0f, 0.0f, 0.0f);
const uint32_t kNoLimit = 1000000;

EmissionModule RateOf(float rate)
{
    EmissionModule emission;
    emission.rate.SetScalar(rate);
    return emission;
}
} // namespace

TEST(Emission, ARateOfTenInStepsOf30msStartsTheFourthParticle)
{
    const EmissionModule emission = RateOf(10.0f);
    ParticleEmissionState state;
    const uint32_t expected[] = {0, 0, 0, 1};
    float t = 0.0f;
    for (uint32_t count : expected)
    {
        const EmissionCount n = CalculateEmission(state, emission, kStill, t, t + 0.03f, 0.03f, 5.0f, kNoLimit);
        EXPECT_EQ(n.count, count) << t;
        EXPECT_EQ(n.timedCount, count) << t;
        t += 0.03f;
    }
    EXPECT_NEAR(state.accumulator, 0.2f, 1e-5f);
    EXPECT_NEAR(state.interval, 1.0f / 0.3f, 1e-3f);
}

TEST(Emission, AStepThatWrapsCountsBothEndsOfTheCycleAndTheirBursts)
{
    EmissionModule emission = RateOf(100.0f);
    emission.burstCountUsed = 2;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = 5;
    emission.burstTime[1] = 1.99f;
    emission.burstCount[1] = 7;
    ParticleEmissionState state;
    const EmissionCount n = CalculateEmission(state, emission, kStill, 1.98f, 0.01f, 0.03f, 2.0f, kNoLimit);
    // 100/s over 0.01 s at the start and 0.02 s at the end: 3 particles' worth.
    EXPECT_NEAR(float(n.timedCount) + state.accumulator, 3.0f, 1e-4f);
    EXPECT_EQ(n.count, n.timedCount + 5u + 7u);

    // A rate rising 0 to 100 over the cycle is sampled at the end of each
    // part: at 0.01 / 2 for the start (0.5/s) and at the cycle's end (100/s).
    EmissionModule rising = RateOf(100.0f);
    rising.rate.minMaxState = kMinMaxCurve;
    AnimationCurve::KeyframeType keys[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    for (AnimationCurve::KeyframeType& key : keys)
        key.inSlope = key.outSlope = 1.0f;
    rising.rate.maxCurve.AssignKeys(keys, keys + 2);
    rising.rate.BuildPolynomials();
    ParticleEmissionState risingState;
    const EmissionCount r = CalculateEmission(risingState, rising, kStill, 1.98f, 0.01f, 0.03f, 2.0f, kNoLimit);
    EXPECT_NEAR(float(r.timedCount) + risingState.accumulator, 0.5f * 0.01f + 100.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(risingState.interval, 1.0f / 2.005f, 1e-4f);
}

TEST(Emission, BurstsFireOnlyInsideTheStepAndOnlyAsManyAsAreUsed)
{
    EmissionModule emission = RateOf(0.0f);
    for (int k = 0; k < EmissionModule::kMaxBursts; ++k)
    {
        emission.burstTime[k] = 0.1f * float(k);
        emission.burstCount[k] = uint16_t(1u << k);
    }
    const struct
    {
        uint8_t used;
        float from, to;
        uint32_t count;
    } cases[] = {
        {0, 0.0f, 1.0f, 0},  // nothing in use: all four ignored
        {1, 0.0f, 0.01f, 1}, // a burst at 0 fires in the first step
        {4, 0.0f, 1.0f, 15},
        {4, 0.1f, 0.3f, 2 + 4},
        {4, 0.05f, 0.1f, 0}, // the end is not part of the step
        // A stored count above four still reads only the four bursts there are.
        {200, 0.0f, 1.0f, 15},
    };
    for (const auto& c : cases)
    {
        emission.burstCountUsed = c.used;
        EXPECT_EQ(CountBursts(emission, c.from, c.to), c.count) << int(c.used) << " " << c.from;
    }
    emission.burstCountUsed = 9;
    emission.burstTime[3] = -1.0f;
    emission.CheckConsistency();
    EXPECT_EQ(emission.burstCountUsed, 4);
    EXPECT_EQ(emission.burstTime[3], 0.0f);
}

TEST(Emission, HugeOrNonFiniteAmountsSaturateOrEmitNothing)
{
    const struct
    {
        float rate;
        float dt;
        uint32_t limit;
        uint32_t count;
    } cases[] = {
        {1e30f, 1.0f, 10, 10},                                          // beyond every integer: the room left
        {5e9f, 1.0f, 4000000000u, 4000000000u},                          // beyond 32 bits
        {std::numeric_limits<float>::infinity(), 1.0f, 10, 0},          // infinite amount
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 10, 0},          // not a number
        {-5.0f, 1.0f, 10, 0},                                            // a negative rate emits nothing
        {20.0f, 1.0f, 0, 0},                                             // no room at all
    };
    for (const auto& c : cases)
    {
        EmissionModule emission;
        emission.rate.scalar = c.rate; // as a damaged file leaves it, before any check
        emission.burstCountUsed = 1;
        emission.burstTime[0] = 0.5f;
        emission.burstCount[0] = 3;
        ParticleEmissionState state;
        const EmissionCount n = CalculateEmission(state, emission, kStill, 0.0f, c.dt, c.dt, 5.0f, c.limit);
        EXPECT_EQ(n.timedCount, std::min(c.count, c.limit)) << c.rate;
        EXPECT_LE(n.count, c.limit) << c.rate;
        EXPECT_TRUE(std::isfinite(state.accumulator)) << c.rate;
    }
}

TEST(Emission, DistanceEmissionFollowsTheEmittersSpeed)
{
    EmissionModule emission = RateOf(2.0f);
    emission.type = EmissionModule::kOverDistance;
    emission.burstCountUsed = 1; // bursts are not used by distance
    ParticleEmissionState state;
    const EmissionCount n = CalculateEmission(state, emission, Vector3f(3.0f, 4.0f, 0.0f), 0.0f, 0.5f, 0.5f, 5.0f, kNoLimit);
    // 5 units/s for 0.5 s at 2 per unit.
    EXPECT_EQ(n.count, 5u);
    EXPECT_EQ(n.timedCount, 5u);
}
