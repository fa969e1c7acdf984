// The clip stack: mouse coordinates through pushes, pops and matrices, cut
// rectangles, the unbalanced-stack messages, and what a repaint loads into
// the device.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIScreenQueries.h"
#include "Runtime/IMGUI/NativeGUIEvent.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

namespace
{
// Texts the clip stack is expected to log. The tests look for them in the captured log, so a
// change of wording there has to be made here too.
const char kPushingMore[] =
    "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
const char kPoppingMore[] =
    "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)";
const char kPushingEmpty[] = "GUIClip pushing empty stack not allowed.";
const char kInvalidPop[] = "Invalid GUIClip stack popping";
// Compared for equality with the logged message, so the spelling must stay exactly as it is
// logged.
const char kInvalidMatrix[] = "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. "
                              "Did you scale by 0 on Z-axis?";

// Holds one clip stack, the event it rewrites and a log capture, all new for each test. The usual
// order is Begin, pushes and matching pops, then EndOnGUI with the same event.
class GUIClipTest : public ::testing::Test
{
protected:
    // Fills the event in screen coordinates before BeginOnGUI sees it; from then on the stack
    // rewrites the mouse position and delta in place.
    void Begin(int type, float x, float y, float dx = 0.0f, float dy = 0.0f)
    {
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.delta = Vector2f(dx, dy);
        clip.BeginOnGUI(event);
    }
    // Position and size are relative to the clip on top of the stack, not to the screen.
    void Push(float x, float y, float w, float h, Vector2f scroll = Vector2f())
    {
        clip.Push(event, Rectf(x, y, w, h), scroll, Vector2f(), false);
    }

    GUIClipState clip;
    NativeGUIEvent event;
    LogCapture log;
};

// The group's origin is subtracted on the way in, (15, 25) - (10, 20) = (5, 5), and added again by
// Unclip and by the pop.
TEST_F(GUIClipTest, APushMapsTheMouseIntoTheGroupAndAPopMapsItBack)
{
    Begin(kGUIMouseDown, 15.0f, 25.0f);
    EXPECT_EQ(event.mousePosition, Vector2f(15.0f, 25.0f));
    Push(10.0f, 20.0f, 100.0f, 100.0f);
    EXPECT_EQ(event.mousePosition, Vector2f(5.0f, 5.0f));
    EXPECT_TRUE(clip.IsMouseInsideClip());
    EXPECT_EQ(clip.Unclip(Vector2f(5.0f, 5.0f)), Vector2f(15.0f, 25.0f));
    clip.Pop(event);
    EXPECT_EQ(event.mousePosition, Vector2f(15.0f, 25.0f));
    clip.EndOnGUI(event);
    EXPECT_TRUE(log.Messages().empty());
}

// The child starts at 50 - 20 = 30 on screen and ends at 90. The parent begins at 50, so 40 of the
// 60 units stay visible and the missing 20 go into the scroll offset as -20. The mouse at 60 is
// still 60 - 30 = 30 in the child, as if nothing had been cut.
TEST_F(GUIClipTest, AChildLeftOfItsParentStartsAtTheParentsEdgeWithTheDifferenceInItsScroll)
{
    Begin(kGUIMouseDown, 60.0f, 60.0f);
    Push(50.0f, 50.0f, 100.0f, 100.0f);
    Push(-20.0f, 10.0f, 60.0f, 30.0f);
    const GUIClip& child = clip.GetTopClip();
    EXPECT_EQ(child.physicalRect.x, 50.0f);
    EXPECT_EQ(child.physicalRect.y, 60.0f);
    EXPECT_EQ(child.physicalRect.width, 40.0f);
    EXPECT_EQ(child.scrollOffset.x, -20.0f);
    // Local coordinates still match the unclipped rectangle.
    EXPECT_EQ(event.mousePosition, Vector2f(30.0f, 0.0f));
}

// The mouse lies inside the rectangle that was asked for, 200 to 250, so only the cut to the
// parent's 0 to 100 can make the inside test fail.
TEST_F(GUIClipTest, AChildOutsideItsParentHasNoSizeAndNoMouse)
{
    Begin(kGUIMouseDown, 210.0f, 210.0f);
    Push(0.0f, 0.0f, 100.0f, 100.0f);
    Push(200.0f, 200.0f, 50.0f, 50.0f);
    EXPECT_EQ(clip.GetTopClip().physicalRect.width, 0.0f);
    EXPECT_EQ(clip.GetTopClip().physicalRect.height, 0.0f);
    EXPECT_FALSE(clip.IsMouseInsideClip());
}

TEST_F(GUIClipTest, OnlyTheDeltaEventKeepsItsDeltaThroughPushAndPop)
{
    for (int type : {int(kGUIDeltaEvent), int(kGUIMouseDrag)})
    {
        SCOPED_TRACE(type);
        Begin(type, 40.0f, 40.0f, 3.0f, -2.0f);
        Push(10.0f, 10.0f, 100.0f, 100.0f);
        // A scale of 2 halves an ordinary delta, (3, -2) to (1.5, -1), as the delta is mapped into
        // local units like the mouse position. The delta event is exempt.
        clip.SetMatrix(event, Matrix4x4f().SetScale(Vector3f(2.0f, 2.0f, 1.0f)));
        if (type == kGUIDeltaEvent)
            EXPECT_EQ(event.delta, Vector2f(3.0f, -2.0f));
        else
            EXPECT_EQ(event.delta, Vector2f(1.5f, -1.0f));
        clip.Pop(event);
        clip.EndOnGUI(event);
        // Read after the end call, when both event types must show the delta they came with.
        EXPECT_EQ(event.delta, Vector2f(3.0f, -2.0f));
    }
}

TEST_F(GUIClipTest, AMatrixWithoutInverseIsRefusedAndTheOldOneKept)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    const Matrix4x4f scale = Matrix4x4f().SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    clip.SetMatrix(event, scale);
    // A z scale of 0 makes the matrix singular. The setter must log once and keep the earlier
    // scale of 2, which the last check shows by mapping (8, 6) to (4, 3).
    clip.SetMatrix(event, Matrix4x4f().SetScale(Vector3f(1.0f, 1.0f, 0.0f)));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, kInvalidMatrix);
    EXPECT_EQ(clip.GetMatrix().Get(0, 0), 2.0f);
    EXPECT_EQ(clip.Clip(Vector2f(8.0f, 6.0f)), Vector2f(4.0f, 3.0f));
}

TEST_F(GUIClipTest, UnbalancedStacksLogAndStayUsable)
{
    // One push too many: logged, and the event still leaves in screen coordinates.
    Begin(kGUIMouseDown, 15.0f, 25.0f);
    Push(10.0f, 20.0f, 100.0f, 100.0f);
    // The pushed clip is still on the stack here. Ending must undo it as well, or the event would
    // leave with the local position (5, 5).
    clip.EndOnGUI(event);
    EXPECT_TRUE(log.Contains(kPushingMore));
    EXPECT_EQ(event.mousePosition, Vector2f(15.0f, 25.0f));

    // A pop of the base entry is refused; an end with no entry logs its twin.
    log.Clear();
    Begin(kGUIMouseDown, 15.0f, 25.0f);
    // BeginOnGUI has put one base entry on the stack, and Pop may not remove it.
    clip.Pop(event);
    EXPECT_TRUE(log.Contains(kInvalidPop));
    // Empties the stack without a message, which sets up the end call with no entry.
    clip.EndThroughException();
    clip.EndOnGUI(event);
    EXPECT_TRUE(log.Contains(kPoppingMore));
    // On an empty stack a push logs and adds nothing, so the pop after it is refused too. Together
    // with the refused base pop that makes two messages since the log was cleared.
    clip.Push(event, Rectf(0.0f, 0.0f, 1.0f, 1.0f), Vector2f(), Vector2f(), false);
    EXPECT_TRUE(log.Contains(kPushingEmpty));
    clip.Pop(event);
    EXPECT_EQ(log.Count(kInvalidPop), 2);
    EXPECT_EQ(clip.GetClipCount(), 0);
}

// An ignored or used event may end on an empty stack: nothing is popped or logged.
TEST_F(GUIClipTest, IgnoredAndUsedEventsEndQuietlyOnAnEmptyStack)
{
    for (int type : {int(kGUIIgnore), int(kGUIUsed)})
    {
        SCOPED_TRACE(type);
        Begin(type, 1.0f, 2.0f);
        // The same two calls after a mouse down log an error in the test above; these event types
        // must pass without one, and the mouse stays where it was.
        clip.EndThroughException();
        clip.EndOnGUI(event);
        EXPECT_EQ(clip.GetClipCount(), 0);
        EXPECT_EQ(event.mousePosition, Vector2f(1.0f, 2.0f));
    }
    EXPECT_TRUE(log.Messages().empty());
}

// The visible rectangle lands between 1/16 and 15/16 of the texture. For x the left edge 10 maps
// to 0.0625 and the right edge 210 to 0.0625 + 0.875 = 0.9375.
TEST_F(GUIClipTest, TheClipTextureMatrixMapsTheVisibleRectOntoTheTexturesInterior)
{
    const Matrix4x4f m = MakeGUIClipTextureMatrix(Rectf(10.0f, 20.0f, 200.0f, 100.0f));
    EXPECT_FLOAT_EQ(m.Get(0, 0), 0.875f / 200.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 1), 0.875f / 100.0f);
    EXPECT_FLOAT_EQ(m.Get(0, 3), 0.0625f - 0.875f / 200.0f * 10.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 3), 0.0625f - 0.875f / 100.0f * 20.0f);
    // The z row ignores its input and yields the constant 1.
    EXPECT_EQ(m.Get(2, 2), 0.0f);
    EXPECT_EQ(m.Get(2, 3), 1.0f);
    EXPECT_EQ(m.Get(3, 3), 1.0f);
    EXPECT_EQ(m.Get(0, 1), 0.0f);
    EXPECT_EQ(m.Get(3, 0), 0.0f);
    // A width of zero and a negative height both give an infinite scale, not a division result
    // with a sign.
    const Matrix4x4f empty = MakeGUIClipTextureMatrix(Rectf(0.0f, 0.0f, 0.0f, -1.0f));
    EXPECT_EQ(empty.Get(0, 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(empty.Get(1, 1), std::numeric_limits<float>::infinity());
}

// ---- Repaint -----------------------------------------------------------------------------------------
struct ScreenLog
{
    Rectf viewport;
    Rectf ortho;
    int viewports = 0;
};
// Global because the screen callbacks below capture nothing and have no other place to record
// their calls.
ScreenLog gScreen;

const GUIScreenQueries kRecordingScreen = {
    [](int& width, int& height) {
        width = 400;
        height = 200;
    },
    [](const Rectf& rect) {
        gScreen.viewport = rect;
        ++gScreen.viewports;
    },
    [](const Rectf& rect, Matrix4x4f& out) {
        // Keeps the rectangle as it was passed, so a test can see the sign of its height, which
        // the finished matrix would hide.
        gScreen.ortho = rect;
        out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    },
    nullptr,
};

class GUIClipRepaintTest : public GUIClipTest
{
protected:
    void SetUp() override
    {
        // The record outlives each test, so it starts from zero here.
        gScreen = ScreenLog();
        SetGfxDevice(&device);
        SetGUIScreenQueries(&kRecordingScreen);
    }
    void TearDown() override
    {
        // The device is a member of the fixture and dies after this call, so the global pointers
        // must be cleared first.
        SetGUIScreenQueries(nullptr);
        SetGfxDevice(nullptr);
    }
    RecordingGfxDevice device;
};

TEST_F(GUIClipRepaintTest, ARepaintLoadsTheClipsPixelProjectionAndClipTexture)
{
    Begin(kGUIRepaint, 0.0f, 0.0f);
    Push(10.0f, 20.0f, 200.0f, 100.0f);
    // Begin and Push together set the viewport twice, each time for the whole 400 by 200 screen
    // and not for the clip.
    EXPECT_EQ(gScreen.viewports, 2);
    EXPECT_EQ(gScreen.viewport.width, 400.0f);
    EXPECT_EQ(gScreen.viewport.height, 200.0f);
    // The clip's own pixels, top edge up: left 0, right 200, top 0, bottom 100.
    EXPECT_EQ(gScreen.ortho.x, 0.0f);
    // The rectangle starts at y 100 with height -100, so the projection gets 100 as its bottom and
    // 0 as its top, and y grows downwards.
    EXPECT_EQ(gScreen.ortho.width, 200.0f);
    EXPECT_EQ(gScreen.ortho.y, 100.0f);
    EXPECT_EQ(gScreen.ortho.height, -100.0f);
    const Matrix4x4f& clipTexture = device.GetBuiltinParamValues().GetMatrixParam(kShaderMatGUIClip);
    EXPECT_FLOAT_EQ(clipTexture.Get(0, 0), 0.875f / 200.0f);
    // The offset is the bare 1/16 margin with no share of (10, 20), because the visible rectangle
    // is measured from the clip's own origin.
    EXPECT_FLOAT_EQ(clipTexture.Get(0, 3), 0.0625f);
}

TEST_F(GUIClipRepaintTest, OtherEventsLeaveTheDeviceAlone)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    Push(10.0f, 20.0f, 200.0f, 100.0f);
    EXPECT_EQ(gScreen.viewports, 0);
}
}
