// Fixed-seed random play: fades, speeds, times, stops and wrap modes set
// between updates, and event handlers that stop, re-time or reverse the
// state that fires them. Nothing may crash and every weight and time stays
// finite. The sanitizer build runs the same test.

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"

namespace
{
using AnimationStressTest = AnimationRuntimeTest;

const int kWrapModes[] = {kWrapDefault, kWrapOnce, kWrapLoop, kWrapPingPong, kWrapClampForever};
} // namespace

TEST_F(AnimationStressTest, TenThousandRandomUpdatesKeepWeightsAndTimesFinite)
{
    std::vector<EventSpec> events;
    for (int i = 0; i < 8; ++i)
        events.push_back({i / 7.0f, "Stir", nullptr, i, 0.0f});
    AnimationState& state = Actor({"AnimationChaos", "AnimationEventHandlers"}, events, kWrapLoop);
    std::mt19937 random(20261218u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    double now = 0.0;
    int fired = 0;
    for (int update = 0; update < 10000; ++update)
    {
        switch (random() % 8)
        {
        case 0:
            state.SetWeightTarget(unit(random) * 1.5f, unit(random) * 0.5f, (random() & 1) != 0);
            break;
        case 1:
            state.SetSpeed(unit(random) * 6.0f - 3.0f);
            break;
        case 2:
            state.SetTime(unit(random) * 20.0f - 10.0f);
            break;
        case 3:
            state.Stop();
            break;
        case 4:
            state.SetWrapMode(kWrapModes[random() % 5]);
            break;
        case 5:
            state.SetEnabled(true);
            state.SetFadeOutLength(unit(random));
            break;
        default:
            break;
        }
        // Steps of up to three clip lengths, and now and then none at all.
        now += (random() % 10 == 0) ? 0.0 : unit(random) * 3.0;
        animation_runtime::gFiring = &state;
        if (state.IsEnabled())
            state.UpdateTime(now, *animation);
        else
            state.SetEnabled(true);
        if (update % 16 == 0)
            animation->Sample();
        ASSERT_TRUE(std::isfinite(state.GetWeight())) << "update " << update;
        ASSERT_TRUE(std::isfinite(state.GetWrappedTime())) << "update " << update;
        ASSERT_TRUE(std::isfinite(state.GetTime())) << "update " << update;
        fired += Journal().empty() ? 0 : 1;
    }
    EXPECT_GT(fired, 0) << "no handler ran: the test exercised nothing";
}
