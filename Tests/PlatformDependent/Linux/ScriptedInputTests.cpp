// Scripted input played into the engine: each step at its frame, not before;
// presses reach the GUI's queue as the touch emulation's mouse events, a
// release with its second far-off release; typing sets the stand-in keyboard.
#include <gtest/gtest.h>

#include <cfloat>

#include "PlatformDependent/Linux/ScriptedInput.h"
#include "PlatformDependent/Linux/StandInKeyboard.h"
#include "Runtime/IMGUI/GUIManager.h"

namespace
{
class ScriptedInputPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIManager();
        GetStandInKeyboard() = StandInKeyboard();
    }
    void TearDown() override
    {
        DestroyGUIManager();
        GetStandInKeyboard() = StandInKeyboard();
    }

    static ScriptedInput Parsed(const char* contents)
    {
        std::vector<ScriptedInputStep> steps;
        std::string error;
        EXPECT_TRUE(ParseScriptedInput(contents, steps, error)) << error;
        return ScriptedInput(std::move(steps));
    }
};

TEST_F(ScriptedInputPlay, PlaysEachStepBeforeItsFrameAsTheTouchEmulationWould)
{
    ScriptedInput input = Parsed("2 mouse-down 60 122\n"
                                 "3 mouse-up 61 123\n"
                                 "3 keyboard-text Hello\n"
                                 "5 keyboard-done\n");
    GUIManager& manager = GetGUIManager();

    input.PlayStepsDue(1);
    EXPECT_EQ(manager.GetQueuedEventCount(), 0u);

    input.PlayStepsDue(2);
    ASSERT_EQ(manager.GetQueuedEventCount(), 1u);
    const NativeGUIEvent& down = manager.GetLastEvent();
    EXPECT_EQ(down.type, kGUIMouseDown);
    EXPECT_EQ(down.mousePosition, Vector2f(60.0f, 122.0f));
    EXPECT_EQ(down.button, 0);
    EXPECT_EQ(down.pressure, 1.0f);
    EXPECT_EQ(down.clickCount, 1);
    EXPECT_EQ(manager.GetMouseButtonMask(), 1u);
    EXPECT_EQ(GetStandInKeyboard().text, "");

    input.PlayStepsDue(3);
    EXPECT_EQ(manager.GetQueuedEventCount(), 3u) << "the release and its far-off second release";
    EXPECT_EQ(manager.GetLastEvent().type, kGUIMouseUp);
    EXPECT_EQ(manager.GetLastEvent().mousePosition, Vector2f(FLT_MAX, FLT_MAX));
    EXPECT_EQ(manager.GetMouseButtonMask(), 0u);
    EXPECT_EQ(GetStandInKeyboard().text, "Hello");
    EXPECT_FALSE(GetStandInKeyboard().done);
    EXPECT_FALSE(input.IsFinished());

    // Frame 4 is skipped (a paused player): frame 6 plays what frame 5 held.
    input.PlayStepsDue(6);
    EXPECT_TRUE(GetStandInKeyboard().done);
    EXPECT_TRUE(input.IsFinished());
    input.PlayStepsDue(7);
    EXPECT_EQ(manager.GetQueuedEventCount(), 3u) << "nothing plays twice";
}

TEST(ScriptedInputWithoutGUI, APressWithNoGUIManagerIsDropped)
{
    std::vector<ScriptedInputStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("1 mouse-down 1 2\n1 mouse-up 1 2\n", steps, error));
    ScriptedInput input(std::move(steps));
    input.PlayStepsDue(1);
    EXPECT_TRUE(input.IsFinished());
}
} // namespace

namespace
{
// Records the shell's side of the steps, in the order they arrive.
class RecordingListener : public ScriptedInputListener
{
public:
    void ApplicationEvent(ScriptedInputKind kind) override { log += std::to_string(static_cast<int>(kind)) + " "; }
    void SendMessageStep(const ScriptedInputStep& step) override
    {
        log += step.objectName + "." + step.methodName + " ";
    }
    void DeviceOrientationStep(int orientation) override { log += "turn" + std::to_string(orientation) + " "; }
    std::string log;
};

TEST_F(ScriptedInputPlay, HandsLifeCycleStepsAndMessagesToTheListenerInFileOrder)
{
    ScriptedInput input = Parsed("1 resign-active\n"
                                 "1 send-message A Go\n"
                                 "3 keyboard-text x\n"
                                 "3 become-active\n"
                                 "5 terminate\n");
    // Without a listener those steps are dropped; the typing still plays.
    input.PlayStepsDue(1);
    RecordingListener listener;
    input.SetListener(&listener);
    input.PlayStepsDue(4);
    EXPECT_EQ(listener.log, std::to_string(static_cast<int>(ScriptedInputKind::BecomeActive)) + " ");
    EXPECT_EQ(GetStandInKeyboard().text, "x");
    listener.log.clear();
    input.PlayStepsDue(5);
    EXPECT_EQ(listener.log, std::to_string(static_cast<int>(ScriptedInputKind::Terminate)) + " ");
    EXPECT_TRUE(input.IsFinished());

    ScriptedInput ordered = Parsed("2 memory-warning\n2 send-message B Stop\n2 device-orientation 3\n");
    RecordingListener second;
    ordered.SetListener(&second);
    ordered.PlayStepsDue(2);
    EXPECT_EQ(second.log, std::to_string(static_cast<int>(ScriptedInputKind::MemoryWarning)) + " B.Stop turn3 ");
}
} // namespace
