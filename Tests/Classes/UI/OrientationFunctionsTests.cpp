/*
 * Checks the functions that turn an orientation request and a mask of enabled orientations into
 * the answers a view controller gives, and those that map an orientation to its mask bit, rotation
 * and bounds. Requests 1 to 4 name a fixed orientation and 5 means automatic, the one case where
 * the enabled mask matters. Two bit layouts meet here: orientation n is bit n - 1 in the enabled
 * mask but bit n in the interface mask. Values outside the known range fall back to portrait,
 * except in the per-orientation question, which refuses them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/UI/OrientationFunctions.h"

namespace
{
// The controllers' answer for each requested orientation and enabled mask.
TEST(OrientationFunctions, SupportedOrientationsOfEachRequest)
{
    // In automatic mode the result is the enabled mask shifted up by one: 1 | 8 = 9 gives 18, and
    // 0xF gives 30. A fixed request r gives 1 << r whatever is enabled, so 3 with nothing enabled
    // is still 8.
    const struct
    {
        int requested;
        int enabled;
        int mask;
    } cases[] = {
        {1, 0xF, 2},  {2, 0, 4},    {3, 0, 8},      {3, 0xF, 8},  {4, 1, 16},
        {5, 1, 2},    {5, 1 | 8, 18}, {5, 0xF, 30},  {5, 4, 8},    {5, 2 | 4, 12},
        // Nothing enabled would hand the platform an empty mask: portrait instead.
        {5, 0, 2},    {0, 0xF, 2},  {6, 0xF, 2},    {-1, 0, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupportedInterfaceOrientationsForRequest(c.requested, c.enabled), c.mask)
            << c.requested << " / " << c.enabled;
    EXPECT_TRUE(ShouldAutorotateForRequest(5));
    for (int requested : {0, 1, 2, 3, 4, 6})
        EXPECT_FALSE(ShouldAutorotateForRequest(requested)) << requested;
}

// The per-orientation question of older systems.
TEST(OrientationFunctions, PerOrientationAutorotation)
{
    // A fixed request allows just its own orientation, even with nothing enabled. Request 0
    // refuses portrait here, although the mask function above answers portrait for it.
    const struct
    {
        int requested;
        int enabled;
        int orientation;
        bool allowed;
    } cases[] = {
        {5, 1 | 8, 1, true}, {5, 1 | 8, 4, true}, {5, 1 | 8, 3, false}, {5, 1 | 8, 2, false},
        {3, 0xF, 3, true},   {3, 0xF, 4, false},  {1, 0, 1, true},      {0, 0xF, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldAutorotateToInterfaceOrientationForRequest(c.requested, c.enabled, c.orientation), c.allowed)
            << c.requested << " / " << c.enabled << " / " << c.orientation;
}

TEST(OrientationFunctions, ConversionsTransformsAndBounds)
{
    const float pi = 3.14159265358979f;
    const struct
    {
        int orientation;
        int converted;
        int bit;
        float rotation;
        bool swapped;
    } cases[] = {
        {1, 1, 1, 0.0f, false},     {2, 2, 2, pi, false},  {3, 3, 4, pi / 2, true},
        {4, 4, 8, -pi / 2, true},   {0, 1, 1, 0.0f, false}, {5, 1, 1, 0.0f, false},
        {-3, 1, 1, 0.0f, false},
    };
    // The origin is off zero and its two values differ, so the landscape cases show that x and y
    // are swapped along with width and height.
    const ViewRect screen{10.0f, 20.0f, 320.0f, 480.0f};
    for (const auto& c : cases)
    {
        EXPECT_EQ(EngineToInterfaceOrientation(c.orientation), c.converted) << c.orientation;
        EXPECT_EQ(InterfaceToEngineOrientation(c.orientation), c.converted) << c.orientation;
        EXPECT_EQ(OrientationMaskBit(c.orientation), c.bit) << c.orientation;
        EXPECT_NEAR(GetOrientationTransform(c.orientation).rotationRadians, c.rotation, 1e-6f) << c.orientation;
        const ViewRect bounds = GetOrientationBounds(c.orientation, screen);
        const ViewRect expected = c.swapped ? ViewRect{20.0f, 10.0f, 480.0f, 320.0f} : screen;
        EXPECT_EQ(bounds, expected) << c.orientation;
    }
    EXPECT_EQ(GetOrientationBounds(3, ViewRect()), ViewRect()) << "no screen: all zero";
}
} // namespace
