// The mouse emulated from touches: buttons follow the number of fingers,
// the position is their mean and stays when they lift, and the GUI's queue
// receives moves, drags and presses with a far-off second release.
#include <cfloat>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/MouseEmulation.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Runtime/Input/InputTestEnvironment.h"

namespace
{
class RecordingQueue : public EmulatedMouseEventQueue
{
public:
    void QueueMouseEvent(const EmulatedMouseEvent& event) override
    {
        // Each event becomes type/button@x,yxclicks, so "1/0@20,10x1" is type 1 for button 0 at
        // (20, 10) with one click. The expectations below compare these strings in order.
        std::ostringstream line;
        line << event.type << "/" << event.button << "@" << event.position.x << "," << event.position.y << "x"
             << event.clickCount;
        log.push_back(line.str());
    }
    std::vector<std::string> log;
};

class MouseEmulationTest : public ::testing::Test
{
protected:
    MouseEmulationTest()
        : m_Manager(static_cast<InputManager*>(
              CreateObjectFromClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)))
    {
        SetManagerPtrInContext(kInputManager, m_Manager);
        // View and screen have the same size, so positions are not scaled and only the flip of y
        // separates touch from mouse coordinates.
        geometry.viewWidth = geometry.screenWidth = 100.0f;
        geometry.viewHeight = geometry.screenHeight = 100.0f;
    }
    ~MouseEmulationTest() override
    {
        // The context slot is emptied before the manager is destroyed, so it never holds a dead
        // pointer. The frame pass test at the end also relies on finding it empty.
        SetManagerPtrInContext(kInputManager, nullptr);
        DestroyEngineObject(m_Manager);
    }
    InputManager& input() { return *m_Manager; }

    void Event(std::uintptr_t id, TouchPhase phase, Vector2f at, std::vector<std::uintptr_t> all)
    {
        PlatformTouch touch;
        touch.identity = id;
        touch.phase = phase;
        touch.location = touch.previousLocation = at;
        touch.tapCount = 1;
        table.Update(&touch, 1, all.data(), static_cast<int>(all.size()), geometry);
    }
    // The frame pass, then what the frame's scripts see; the end of the frame after.
    void Pass()
    {
        // The previous frame is ended first, so the key-down and key-up states that Emulate
        // produces can still be read after Pass returns. The table advances before Emulate because
        // the emulation reads the settled touches.
        input().InputEndFrame();
        table.AdvanceFrame();
        emulation.Emulate(table, input(), queue, geometry.screenHeight);
    }
    bool Held(int button) const { return m_Manager->GetKey(kMouse0 + button); }

    TouchViewGeometry geometry;
    TouchTable table;
    MouseEmulation emulation;
    RecordingQueue queue;

private:
    InputManager* m_Manager;
};

TEST_F(MouseEmulationTest, TwoFingersHoldButtonsZeroAndOneAtTheirMeanAndLiftingOneReleasesOne)
{
    Event(1, kTouchBegan, Vector2f(10, 10), {1});
    Event(2, kTouchBegan, Vector2f(30, 50), {1, 2});
    Pass();
    EXPECT_TRUE(Held(0));
    EXPECT_TRUE(Held(1));
    EXPECT_FALSE(Held(2));
    EXPECT_TRUE(input().GetKeyDown(kMouse0));
    // The mean in view points is ((10 + 30) / 2, (10 + 50) / 2) = (20, 30); flipped on a height of
    // 100, y becomes 70.
    EXPECT_EQ(input().GetMousePosition(), Vector2f(20, 70)) << "mean, y up";

    Event(2, kTouchEnded, Vector2f(30, 50), {1});
    EXPECT_TRUE(Held(1)) << "released at the next pass, not at the event";
    queue.log.clear();
    Pass();
    EXPECT_TRUE(Held(0));
    EXPECT_FALSE(Held(1));
    EXPECT_TRUE(input().GetKeyUp(kMouse0 + 1));
    // Button 1's release is followed by one far off too; button 0 stays down.
    std::ostringstream far;
    far << "1/1@" << FLT_MAX << "," << FLT_MAX << "x1";
    ASSERT_EQ(queue.log.size(), 2u);
    // The queue keeps y down, hence 30 here against 70 from the input manager. The lifted finger
    // no longer counts for a button but still counts in the mean for this pass.
    EXPECT_EQ(queue.log[0], "1/1@20,30x1");
    EXPECT_EQ(queue.log[1], far.str());

    Event(1, kTouchEnded, Vector2f(10, 10), {});
    Pass();
    // The first pass shows the touch as ended and the second frees its slot, so the position is
    // then checked with an empty table: 100 - 10 = 90.
    Pass();
    EXPECT_FALSE(Held(0));
    EXPECT_EQ(table.GetTouchCount(), 0);
    EXPECT_EQ(input().GetMousePosition(), Vector2f(10, 90)) << "kept where the last touch left it";
}

TEST_F(MouseEmulationTest, GUIQueueGetsMovesDragsAndEachReleaseFollowedByOneFarOff)
{
    Event(1, kTouchBegan, Vector2f(10, 10), {1});
    Pass();
    Event(1, kTouchMoved, Vector2f(20, 10), {1});
    Pass();
    Event(1, kTouchEnded, Vector2f(20, 10), {});
    Pass();
    // A pass with no touches left must add nothing to the queue.
    Pass();
    std::ostringstream far;
    far << "1/0@" << FLT_MAX << "," << FLT_MAX << "x1";
    const std::vector<std::string> expected = {
        "3/0@10,10x1", // the first position counts as a move from (0, 0), with the button held: a drag
        "0/0@10,10x1", "3/0@20,10x1", "1/0@20,10x1", far.str(),
    };
    EXPECT_EQ(queue.log, expected);
}

TEST(MouseEmulationFramePass, WithoutAnInputManagerOnlyTheTableAdvances)
{
    // The touch table used here is shared by the process, so the test resets it before and after.
    ResetTouchInput();
    const std::uint32_t frame = GetTouchTable().GetFrame();
    AdvanceInputFrame(480.0f);
    EXPECT_EQ(GetTouchTable().GetFrame(), frame + 1);
    ResetTouchInput();
}
} // namespace
