// The X11 pointer as one finger: press begins, drag moves, release ends;
// presses close in time and place count as taps of one touch.
#include <gtest/gtest.h>

#include "PlatformDependent/Linux/PointerTouch.h"

namespace
{
// One pointer button event; the rows run in order against a single PointerTouch.
struct Step
{
    bool down;
    float x, y;
    unsigned long milliseconds;
    int expectedTaps; // for a press
};

TEST(PointerTouch, PressesWithinAThirdOfASecondAndFourPixelsCountAsTaps)
{
    // Time counts from press to press: 1300 - 1000 = 300 ms is still a tap, 1601 - 1300 = 301 ms
    // is not. Distance counts for each axis, since 3 and 4 px together are 5 px in a straight line
    // and pass, while 5 px along x alone do not. In the last pair the clock goes from 0xFFFFFFF0
    // to 0x20, which is 48 ms modulo 2^32; a plain subtraction in a 64-bit unsigned long would
    // give a huge gap instead.
    const Step steps[] = {
        {true, 10, 10, 1000, 1},  {false, 10, 10, 1050, 0}, {true, 13, 14, 1300, 2},  // 3 and 4 px, 250 ms
        {false, 13, 14, 1350, 0}, {true, 13, 14, 1601, 1},                            // 301 ms after the last press
        {false, 13, 14, 1650, 0}, {true, 18, 14, 1700, 1},                            // 5 px away
        {false, 18, 14, 1710, 0}, {true, 18, 14, 0xFFFFFFF0ul, 1},                    // long after
        {false, 18, 14, 0xFFFFFFF8ul, 0}, {true, 18, 14, 0x20ul, 2},                  // the server clock wrapped
    };
    PointerTouch pointer;
    for (const Step& step : steps)
    {
        PlatformTouch touch;
        std::uintptr_t all[1];
        // Starts at a value neither branch expects, so a count that is never written fails the
        // check.
        int allCount = -1;
        ASSERT_TRUE(pointer.Button(step.down, Vector2f(step.x, step.y), step.milliseconds, 0.0, touch, all, allCount));
        EXPECT_EQ(touch.phase, step.down ? kTouchBegan : kTouchEnded);
        EXPECT_EQ(allCount, step.down ? 1 : 0) << "the finger is in the set only while down";
        if (step.down)
        {
            EXPECT_EQ(touch.tapCount, step.expectedTaps) << step.milliseconds;
        }
    }
}

TEST(PointerTouch, DragsMoveFromTheLastPointAndNothingIsSentWithoutAPress)
{
    PointerTouch pointer;
    PlatformTouch touch;
    std::uintptr_t all[1];
    int allCount = 0;
    // Before the first press both a move and a release report false, meaning there is no touch to
    // send.
    EXPECT_FALSE(pointer.Moved(Vector2f(1, 1), 0.0, touch, all, allCount));
    EXPECT_FALSE(pointer.Button(false, Vector2f(1, 1), 0, 0.0, touch, all, allCount));
    ASSERT_TRUE(pointer.Button(true, Vector2f(5, 6), 10, 0.5, touch, all, allCount));
    EXPECT_FALSE(pointer.Button(true, Vector2f(5, 6), 20, 0.5, touch, all, allCount)) << "already down";
    ASSERT_TRUE(pointer.Moved(Vector2f(8, 2), 0.6, touch, all, allCount));
    EXPECT_EQ(touch.phase, kTouchMoved);
    EXPECT_EQ(touch.previousLocation, Vector2f(5, 6));
    EXPECT_EQ(touch.location, Vector2f(8, 2));
    EXPECT_EQ(touch.identity, std::uintptr_t(PointerTouch::kIdentity));
    // The previous location comes from the move to (8, 2), not from the press at (5, 6).
    ASSERT_TRUE(pointer.Button(false, Vector2f(9, 2), 30, 0.7, touch, all, allCount));
    EXPECT_EQ(touch.previousLocation, Vector2f(8, 2));
    // The timestamp is the argument in seconds; the 30 ms beside it does not end up here.
    EXPECT_DOUBLE_EQ(touch.timestamp, 0.7);
}
} // namespace
