// The touch table: phases settled once per frame, movement and time summed
// between frames, stale touches canceled, the 16-slot limit, and the view's
// points mapped to the screen.
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Input/TouchTable.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// A 320 x 240 view on a 640 x 480 screen.
TouchViewGeometry Geometry()
{
    // The screen has twice the view's size on both axes, so one view point is two pixels.
    TouchViewGeometry geometry;
    geometry.viewWidth = 320.0f;
    geometry.viewHeight = 240.0f;
    geometry.screenWidth = 640.0f;
    geometry.screenHeight = 480.0f;
    return geometry;
}

class TouchTableTest : public ::testing::Test
{
protected:
    // One event with one changed touch; all = the identities still touching.
    void Event(std::uintptr_t id, TouchPhase phase, Vector2f at, Vector2f from, double time,
               std::vector<std::uintptr_t> all, int taps = 1)
    {
        PlatformTouch touch;
        touch.identity = id;
        touch.phase = phase;
        touch.location = at;
        touch.previousLocation = from;
        touch.tapCount = taps;
        touch.timestamp = time;
        table.Update(&touch, 1, all.data(), static_cast<int>(all.size()), Geometry());
    }
    TouchRecord Visible(int index)
    {
        // The record is zeroed first because a failed lookup does not stop the test: EXPECT is
        // used, as ASSERT cannot return from a function with a result.
        TouchRecord record = {};
        EXPECT_TRUE(table.GetTouch(index, record)) << index;
        return record;
    }

    TouchTable table;
};

TEST_F(TouchTableTest, ATapBetweenTwoFramesShowsBeganThenEndedWithOneFingerId)
{
    Event(50, kTouchBegan, Vector2f(10, 20), Vector2f(10, 20), 1.0, {50});
    // Both events arrive before any frame pass. The table must hold the end back for one frame, or
    // a quick tap would never be seen as begun.
    Event(50, kTouchEnded, Vector2f(10, 20), Vector2f(10, 20), 1.05, {});
    table.AdvanceFrame();
    ASSERT_EQ(table.GetTouchCount(), 1);
    EXPECT_EQ(Visible(0).phase, kTouchBegan);
    EXPECT_EQ(Visible(0).fingerID, 0);
    table.AdvanceFrame();
    ASSERT_EQ(table.GetTouchCount(), 1);
    EXPECT_EQ(Visible(0).phase, kTouchEnded);
    EXPECT_EQ(Visible(0).fingerID, 0);
    // The ended touch is visible for exactly one frame; this pass frees it.
    table.AdvanceFrame();
    EXPECT_EQ(table.GetTouchCount(), 0);
    TouchRecord none;
    EXPECT_FALSE(table.GetTouch(0, none));
}

TEST_F(TouchTableTest, TwoEventsInAFrameSumTheirMovementAndTime)
{
    Event(7, kTouchBegan, Vector2f(0, 240), Vector2f(0, 240), 2.0, {7});
    table.AdvanceFrame();
    Event(7, kTouchMoved, Vector2f(5, 230), Vector2f(0, 240), 2.25, {7});
    Event(7, kTouchMoved, Vector2f(15, 225), Vector2f(5, 230), 2.5, {7});
    table.AdvanceFrame();
    const TouchRecord moved = Visible(0);
    EXPECT_EQ(moved.phase, kTouchMoved);
    // The last point (15, 225) maps to x = 15 * 2 = 30 and y = 480 - 225 * 2 = 30. The movement is
    // the sum of both events, 15 view points on each axis, doubled, and the time runs from 2.0 to
    // 2.5.
    EXPECT_EQ(moved.position, Vector2f(30, 30)) << "view points doubled, y up from the bottom";
    EXPECT_EQ(moved.deltaPosition, Vector2f(30, 30));
    EXPECT_FLOAT_EQ(moved.deltaTime, 0.5f);

    // Held still: Stationary with no movement; the time and taps stay.
    table.AdvanceFrame();
    const TouchRecord still = Visible(0);
    EXPECT_EQ(still.phase, kTouchStationary);
    EXPECT_EQ(still.deltaPosition, Vector2f(0, 0));
    EXPECT_FLOAT_EQ(still.deltaTime, 0.5f);
    table.AdvanceFrame();
    EXPECT_EQ(Visible(0).phase, kTouchStationary);
}

TEST_F(TouchTableTest, AFingerMissingFromTheEventsSetIsCanceledAndLogged)
{
    LogCapture log;
    Event(1, kTouchBegan, Vector2f(1, 1), Vector2f(1, 1), 0.0, {1});
    table.AdvanceFrame();
    // Finger 2 begins, but the event's set no longer holds finger 1.
    Event(2, kTouchBegan, Vector2f(2, 2), Vector2f(2, 2), 0.1, {2});
    EXPECT_EQ(log.Count("Stale touch detected!"), 1);
    EXPECT_TRUE(log.Contains("Stale touch detected!")) << log.Console();
    // The console text is matched for this path and the number 247, so both are part of the
    // expected message.
    EXPECT_NE(log.Console().find("PlatformDependent/iPhonePlayer/iPhoneInputImpl"), std::string::npos)
        << log.Console();
    EXPECT_NE(log.Console().find("247"), std::string::npos) << log.Console();
    EXPECT_EQ(table.GetSlot(0).record.phase, kTouchCanceled);
    EXPECT_EQ(table.GetActiveTouchCount(), 1) << "no longer holds a mouse button";
    // Canceled outside its own event, the slot keeps its old stamp: the
    // frame pass leaves it, and the next event frees it.
    table.AdvanceFrame();
    ASSERT_EQ(table.GetTouchCount(), 1);
    // Finger 2 sits in slot 1 but is returned for index 0: GetTouch counts visible touches and
    // skips the canceled slot, while GetSlot addresses slots directly.
    EXPECT_EQ(Visible(0).fingerID, 1);
    Event(2, kTouchMoved, Vector2f(3, 3), Vector2f(2, 2), 0.2, {2});
    // A touch identity of 0 marks a free slot. The second event frees it without logging the same
    // finger again.
    EXPECT_EQ(table.GetSlot(0).touch, 0u);
    EXPECT_EQ(log.Count("Stale touch detected!"), 1);
}

TEST_F(TouchTableTest, TheSeventeenthFingerIsIgnoredUntilASlotFrees)
{
    std::vector<std::uintptr_t> all;
    for (std::uintptr_t id = 1; id <= 17; ++id)
    {
        all.push_back(id);
        Event(id, kTouchBegan, Vector2f(1, 1), Vector2f(1, 1), 0.0, all);
    }
    table.AdvanceFrame();
    // Identities 1 to 16 fill slots 0 to 15 and the seventeenth finds none free. It stays in the
    // list of touching fingers without raising an error.
    EXPECT_EQ(table.GetTouchCount(), 16);
    EXPECT_EQ(Visible(15).fingerID, 15);
    // Finger 3 lifts; the slot frees at the next event of a later frame.
    all.erase(all.begin() + 2);
    Event(3, kTouchEnded, Vector2f(1, 1), Vector2f(1, 1), 0.1, all);
    table.AdvanceFrame();
    // Finger 17 gets its slot from a move, since its began event was dropped earlier. Finger 3
    // held slot 2, so the newcomer takes finger ID 2.
    Event(17, kTouchMoved, Vector2f(2, 2), Vector2f(1, 1), 0.2, all);
    table.AdvanceFrame();
    EXPECT_EQ(table.GetSlot(2).touch, 17u) << "the freed slot follows the new finger";
    EXPECT_EQ(table.GetSlot(2).record.fingerID, 2);
}

TEST_F(TouchTableTest, TheViewsTopLeftIsTheScreensTopLeft)
{
    struct Case
    {
        Vector2f view;
        Vector2f screen;
    };
    const Case cases[] = {{{0, 0}, {0, 480}}, {{320, 240}, {640, 0}}, {{160, 60}, {320, 360}}};
    std::uintptr_t id = 1;
    // Screen x is 2 * x and screen y is 480 - 2 * y, so (160, 60) gives (320, 360).
    for (const Case& c : cases)
    {
        Event(id, kTouchBegan, c.view, c.view, 0.0, {id});
        table.AdvanceFrame();
        EXPECT_EQ(Visible(0).position, c.screen) << c.view.x << "," << c.view.y;
        Event(id, kTouchEnded, c.view, c.view, 0.0, {});
        // One pass shows the end and the next frees the slot, so the following case finds its
        // finger at index 0.
        table.AdvanceFrame();
        table.AdvanceFrame();
        ++id;
    }
}

TEST_F(TouchTableTest, CleanupFreesEverySlotAndKeepsTheFrame)
{
    Event(1, kTouchBegan, Vector2f(1, 1), Vector2f(1, 1), 0.0, {1});
    table.AdvanceFrame();
    const std::uint32_t frame = table.GetFrame();
    table.Cleanup();
    EXPECT_EQ(table.GetTouchCount(), 0);
    EXPECT_EQ(table.GetActiveTouchCount(), 0);
    EXPECT_EQ(table.GetFrame(), frame);
    // Slot 4 was never used here, so Canceled is the phase of an empty slot, not only of an
    // interrupted touch.
    EXPECT_EQ(table.GetSlot(4).record.phase, kTouchCanceled);
    // Initialize, unlike Cleanup, also sets the frame counter back to 1.
    table.Initialize();
    EXPECT_EQ(table.GetFrame(), 1u);
}
} // namespace
