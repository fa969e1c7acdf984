// Scripted input played into the engine: each step at its frame, not before;
// presses and touches reach the listener as the GL view's touch events;
// typing sets the stand-in keyboard.
#include <gtest/gtest.h>

#include <sstream>

#include "PlatformDependent/Linux/ScriptedInput.h"

namespace
{
class ScriptedInputPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
    }
    void TearDown() override
    {
    }

    // Builds a player from script text. A parse failure is recorded but does not stop the test,
    // which then goes on with an empty script, so the parse error is the first failure to look at.
    static ScriptedInput Parsed(const char* contents)
    {
        std::vector<ScriptedInputStep> steps;
        std::string error;
        EXPECT_TRUE(ParseScriptedInput(contents, steps, error)) << error;
        return ScriptedInput(std::move(steps));
    }
};

// Records the shell's side of the steps, in the order they arrive.
class RecordingListener : public ScriptedInputListener
{
public:
    // Kinds are logged as their numeric values, so expected strings are best built from the enum
    // rather than typed in.
    void ApplicationEvent(ScriptedInputKind kind) override { log += std::to_string(static_cast<int>(kind)) + " "; }
    void SendMessageStep(const ScriptedInputStep& step) override
    {
        log += step.objectName + "." + step.methodName + " ";
    }
    void DeviceOrientationStep(int orientation) override { log += "turn" + std::to_string(orientation) + " "; }
    void KeyStep(int keyCode, bool down) override { log += (down ? "down" : "up") + std::to_string(keyCode) + " "; }
    void KeyboardStep(ScriptedInputKind kind, const std::string& text) override
    {
        log += "keyboard" + std::to_string(static_cast<int>(kind)) + "[" + text + "] ";
    }
    // "phase:identity@x,y<-px,py taps all:ids"
    void TouchesChanged(const PlatformTouch* changed, int changedCount, const std::uintptr_t* all,
                        int allCount) override
    {
        // Default stream formatting prints whole coordinates without a decimal point, so 60.0
        // appears as 60 in the expected logs.
        std::ostringstream line;
        for (int i = 0; i < changedCount; ++i)
        {
            const PlatformTouch& t = changed[i];
            line << t.phase << ":" << t.identity << "@" << t.location.x << "," << t.location.y << "<-"
                 << t.previousLocation.x << "," << t.previousLocation.y << " " << t.tapCount;
        }
        // The whole set is written even when empty, so "all:" with nothing after it means that no
        // finger is down.
        line << " all:";
        for (int i = 0; i < allCount; ++i)
            line << (i > 0 ? "," : "") << all[i];
        log += line.str() + " | ";
    }
    std::string log;
};

TEST_F(ScriptedInputPlay, PressesAndTouchesBecomeGLViewTouchEventsWithTheFingersStillDown)
{
    // The identity in an event is the finger number plus one: the mouse is finger 0 and shows as
    // 1, finger 4 as 5 and finger 9 as 10.
    ScriptedInput input = Parsed("2 mouse-down 60 122\n"
                                 "3 touch began 4 10 20\n"
                                 "3 touch moved 4 11 22\n"
                                 "3 mouse-up 61 123\n"
                                 "4 touch stationary 4 11 22\n"
                                 "4 touch canceled 4 11 22\n"
                                 "5 touch moved 9 1 1\n");
    RecordingListener listener;
    // The listener is passed by pointer and is called from inside PlayStepsDue, so it must stay
    // alive for as long as steps are played.
    input.SetListener(&listener);

    input.PlayStepsDue(1);
    EXPECT_EQ(listener.log, "");
    input.PlayStepsDue(2);
    EXPECT_EQ(listener.log, "0:1@60,122<-60,122 1 all:1 | ") << "a press is finger 0 beginning";
    listener.log.clear();
    input.PlayStepsDue(3);
    // A beginning touch reports its own position as the previous one, and the move then reports
    // 10,20 as its origin. The mouse's end event already leaves identity 1 out of the whole set,
    // although it is the finger that changed.
    EXPECT_EQ(listener.log, "0:5@10,20<-10,20 1 all:1,5 | "
                            "1:5@11,22<-10,20 1 all:1,5 | "
                            "3:1@61,123<-60,122 1 all:5 | ");
    listener.log.clear();
    // Frame 4 held nothing for a paused player: frame 6 plays frames 4 and 5.
    input.PlayStepsDue(6);
    // A cancel removes its finger from the whole set just as an end does. The move of finger 9 has
    // no earlier position to report, so its previous one is 0,0.
    EXPECT_EQ(listener.log, "2:5@11,22<-11,22 1 all:5 | "
                            "4:5@11,22<-11,22 1 all: | "
                            "1:10@1,1<-0,0 1 all: | ")
        << "a finger that never began is in no event's whole set";
    EXPECT_TRUE(input.IsFinished());
}

TEST_F(ScriptedInputPlay, KeyStepsGoToTheListenerAtTheirFrames)
{
    ScriptedInput input = Parsed("2 key-down 32\n2 key-down 308\n4 key-up 32\n");
    RecordingListener listener;
    input.SetListener(&listener);
    input.PlayStepsDue(1);
    EXPECT_EQ(listener.log, "");
    // No step is set for frame 3. The call catches up with frame 2 and leaves the key-up for frame
    // 4.
    input.PlayStepsDue(3);
    EXPECT_EQ(listener.log, "down32 down308 ");
    input.PlayStepsDue(4);
    EXPECT_EQ(listener.log, "down32 down308 up32 ");
    EXPECT_TRUE(input.IsFinished());
}

TEST_F(ScriptedInputPlay, TypingDoneAndCancelGoToTheListenersKeyboard)
{
    // The third step has only the separating space after its name, so it sends an empty text
    // instead of being skipped.
    ScriptedInput input = Parsed("1 keyboard-text Hello there\n2 keyboard-done\n3 keyboard-text \n4 keyboard-cancel\n");
    RecordingListener listener;
    input.SetListener(&listener);
    // A single call plays all four frames, and the order of the script is kept across them.
    input.PlayStepsDue(4);
    const auto kind = [](ScriptedInputKind k) { return std::to_string(static_cast<int>(k)); };
    EXPECT_EQ(listener.log, "keyboard" + kind(ScriptedInputKind::KeyboardText) + "[Hello there] keyboard" +
                                kind(ScriptedInputKind::KeyboardDone) + "[] keyboard" +
                                kind(ScriptedInputKind::KeyboardText) + "[] keyboard" +
                                kind(ScriptedInputKind::KeyboardCancel) + "[] ");
}

TEST(ScriptedInputWithoutListener, TouchesWithNoListenerAreDropped)
{
    std::vector<ScriptedInputStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("1 mouse-down 1 2\n1 mouse-up 1 2\n", steps, error));
    ScriptedInput input(std::move(steps));
    // The steps are used up even though nobody receives them, so a player without a listener still
    // reaches its end.
    input.PlayStepsDue(1);
    EXPECT_TRUE(input.IsFinished());
}
} // namespace

namespace
{
TEST_F(ScriptedInputPlay, HandsLifeCycleStepsAndMessagesToTheListenerInFileOrder)
{
    ScriptedInput input = Parsed("1 resign-active\n"
                                 "1 send-message A Go\n"
                                 "3 keyboard-text x\n"
                                 "3 become-active\n"
                                 "5 terminate\n");
    // Without a listener those steps are dropped.
    input.PlayStepsDue(1);
    RecordingListener listener;
    input.SetListener(&listener);
    // The two steps of frame 1 are already spent and are not delivered late to the new listener.
    // Frame 3's steps arrive, and terminate waits for frame 5.
    input.PlayStepsDue(4);
    EXPECT_EQ(listener.log, "keyboard" + std::to_string(static_cast<int>(ScriptedInputKind::KeyboardText)) + "[x] " +
                                std::to_string(static_cast<int>(ScriptedInputKind::BecomeActive)) + " ");
    listener.log.clear();
    input.PlayStepsDue(5);
    EXPECT_EQ(listener.log, std::to_string(static_cast<int>(ScriptedInputKind::Terminate)) + " ");
    EXPECT_TRUE(input.IsFinished());

    // Three steps of one frame go to three different listener methods, and the shared log shows
    // that they arrive in file order, not grouped by kind.
    ScriptedInput ordered = Parsed("2 memory-warning\n2 send-message B Stop\n2 device-orientation 3\n");
    RecordingListener second;
    ordered.SetListener(&second);
    ordered.PlayStepsDue(2);
    EXPECT_EQ(second.log, std::to_string(static_cast<int>(ScriptedInputKind::MemoryWarning)) + " B.Stop turn3 ");
}
} // namespace
