// The on-screen keyboard: open, type, done and cancel; one keyboard at a
// time; the layout over the system keyboard and the notifications that
// hide it; what the text reads once the keyboard is closed.
#include <gtest/gtest.h>

#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/NotificationCenter.h"

namespace
{
// The fixture keeps the screen as a plain member that the delegate asks for through a callback. A
// test can therefore change screen.dpi or screen.rootBounds between calls and see the next layout
// use the new values.
class KeyboardDelegateTest : public ::testing::Test
{
protected:
    // The callback hands out a copy of the member as it stands at each call. The sizes are filled
    // in by the body, after the delegate is constructed, so they count from the first query after
    // that.
    KeyboardDelegateTest() : keyboard([this] { return screen; })
    {
        screen.rootBounds = {0, 0, 320, 480};
        screen.applicationFrameWidth = screen.screenWidth = 320;
        screen.applicationFrameHeight = screen.screenHeight = 480;
    }
    // Opens over whatever state the keyboard is in. Several tests call it again without closing
    // first and rely on ShowKeyboard to start a fresh session.
    void Open(bool multiline, const std::string& text = "")
    {
        keyboard.SetText(text);
        keyboard.ShowKeyboard(0, true, multiline, false, false, "name");
    }

    // Declared before the delegate: members are destroyed in reverse order, so the screen the
    // callback reads outlives the keyboard.
    KeyboardScreen screen;
    KeyboardDelegate keyboard;
};

TEST_F(KeyboardDelegateTest, OpeningShowsTheFieldAboveTheSystemKeyboardWithTheText)
{
    Open(false, "start");
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_TRUE(keyboard.IsVisible());
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_TRUE(keyboard.GetTextField().firstResponder);
    EXPECT_EQ(keyboard.GetTextField().placeholder, "name");
    EXPECT_EQ(keyboard.GetTextField().autocorrectionType, 0);
    EXPECT_FALSE(keyboard.GetToolbar().hidden);
    // The keyboard's top at 480 - 216: the toolbar sits 48 above it.
    EXPECT_EQ(keyboard.GetToolbar().frame, (ViewRect{0, 264 - 48, 320, 48}));
    EXPECT_EQ(keyboard.GetTextField().frame.width, 320 - 154);
    EXPECT_EQ(keyboard.GetKeyboardText(false), "start");
    // Stands for the user typing in the input. The text must follow at once, without Done being
    // called first.
    keyboard.SetTypedText("start and more");
    EXPECT_EQ(keyboard.GetKeyboardText(false), "start and more") << "read live while typed";
    keyboard.Done();
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.IsCanceled());
    EXPECT_FALSE(keyboard.GetTextField().firstResponder);
    EXPECT_TRUE(keyboard.GetToolbar().hidden);
    EXPECT_EQ(keyboard.GetKeyboardText(false), "start and more");
}

// The input keeps what was typed after Cancel; the closed keyboard must
// read the emptied text, not the input's.
TEST_F(KeyboardDelegateTest, CancelReadsEmptyEvenWithTextTypedInTheInput)
{
    // Both inputs are covered, the single-line field and the multi-line view. The second pass
    // reopens the delegate that the first one canceled.
    for (bool multiline : {false, true})
    {
        Open(multiline, "old");
        // Differs from the opening text, so an empty result after Cancel can be neither the old
        // text nor the typed one.
        keyboard.SetTypedText("typed");
        keyboard.Cancel();
        EXPECT_TRUE(keyboard.IsDone()) << multiline;
        EXPECT_TRUE(keyboard.IsCanceled()) << multiline;
        EXPECT_EQ(keyboard.GetKeyboardText(multiline), "") << multiline;
        keyboard.SetTypedText("after close");
        EXPECT_EQ(keyboard.GetKeyboardText(multiline), "") << "a closed keyboard takes no typing";
    }
}

TEST_F(KeyboardDelegateTest, ASecondOpenClosesTheFirstAndOpensUndone)
{
    // Opened before the observer is added, so this first showing cannot set the flag.
    Open(false, "first");
    bool firstClosedWhenSecondShown = false;
    // Samples the single-line field at the moment the second showing is announced. Checking after
    // Open returns would not tell whether the first input was closed before or after that point.
    const int showObserver = AddNotificationObserver(kKeyboardDidShowNotification, [&](const std::string&, const void*) {
        firstClosedWhenSecondShown = !keyboard.GetTextField().firstResponder;
    });
    Open(true, "second");
    EXPECT_TRUE(firstClosedWhenSecondShown) << "the first keyboard was closed before the second came up";
    // Replacing the first keyboard ends its session, and that end must not be left over as the
    // state of the new one.
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_TRUE(keyboard.IsMultiline());
    EXPECT_EQ(keyboard.GetKeyboardText(true), "second");
    EXPECT_FALSE(keyboard.GetTextField().firstResponder);
    EXPECT_TRUE(keyboard.GetTextView().firstResponder);
    // The observer writes to a local by reference, so it has to go before the test returns, or a
    // later showing would write to a dead variable.
    RemoveNotificationObserver(showObserver);
}

TEST_F(KeyboardDelegateTest, AFrameAtOrBelowTheRootViewsHeightHidesTheKeyboard)
{
    Open(true);
    KeyboardNotificationInfo info;
    // The top at 300 is above the root view's bottom at 480, so the keyboard still counts as
    // visible and the toolbar moves to 300 - 48 = 252.
    info.frameEnd = {0, 300, 320, 180};
    PostNotification(kKeyboardDidChangeFrameNotification, &info);
    EXPECT_TRUE(keyboard.IsVisible());
    EXPECT_EQ(keyboard.GetToolbar().frame.y, 300 - 48);
    // The top is exactly at the root view's height, the first value that counts as off screen.
    info.frameEnd = {0, 480, 320, 180};
    PostNotification(kKeyboardDidChangeFrameNotification, &info);
    EXPECT_FALSE(keyboard.IsVisible());
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_TRUE(keyboard.GetToolbar().hidden);
    EXPECT_TRUE(keyboard.GetTextView().hidden);
    EXPECT_FALSE(keyboard.IsDone()) << "still open, only off screen";
}

TEST_F(KeyboardDelegateTest, TheMultiLineViewIs75HighOnDenseScreensAnd100Otherwise)
{
    struct Case
    {
        float dpi;
        float height;
    };
    // The pair 300 and 301 pins the limit: 300 dpi still gets the 100 high view, and anything
    // above it the 75 high one.
    for (const Case& c : {Case{326, 75}, Case{163, 100}, Case{300, 100}, Case{301, 75}})
    {
        screen.dpi = c.dpi;
        Open(true);
        EXPECT_EQ(keyboard.GetTextView().frame.height, c.height) << c.dpi;
        // The view stands directly on the toolbar, whose top is at 216: y is 216 - 75 = 141 on a
        // dense screen and 216 - 100 = 116 otherwise.
        EXPECT_EQ(keyboard.GetTextView().frame.y, 264 - 48 - c.height) << c.dpi;
        EXPECT_FALSE(keyboard.GetTextView().hidden);
    }
}

TEST_F(KeyboardDelegateTest, HardwareKeysTypeEraseWholeCharactersAndReturnOrEscapeClose)
{
    Open(false, "ab");
    // The second character is two bytes in UTF-8, C3 A9. One backspace must take both, from five
    // bytes down to the three of "abc"; removing a single byte would leave a broken sequence.
    keyboard.KeyPressed(KeyboardDelegate::kKeyText, "c\xC3\xA9");
    EXPECT_EQ(keyboard.GetKeyboardText(false), "ab" "c\xC3\xA9");
    keyboard.KeyPressed(KeyboardDelegate::kKeyBackspace, "");
    EXPECT_EQ(keyboard.GetKeyboardText(false), "abc");
    keyboard.KeyPressed(KeyboardDelegate::kKeyReturn, "");
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_EQ(keyboard.GetKeyboardText(false), "abc");
    keyboard.KeyPressed(KeyboardDelegate::kKeyText, "x");
    EXPECT_EQ(keyboard.GetKeyboardText(false), "abc") << "keys reach only an open keyboard";

    Open(true, "note");
    keyboard.KeyPressed(KeyboardDelegate::kKeyBackspace, "");
    // Escape cancels where Return finishes, so the text reads empty instead of the "not" that the
    // backspace left.
    keyboard.KeyPressed(KeyboardDelegate::kKeyEscape, "");
    EXPECT_TRUE(keyboard.IsCanceled());
    EXPECT_EQ(keyboard.GetKeyboardText(true), "");
}

TEST_F(KeyboardDelegateTest, RotationHidesAndReshowsAVisibleKeyboard)
{
    Open(true);
    keyboard.SuspendKeyboardForRotation();
    EXPECT_TRUE(keyboard.GetToolbar().hidden);
    EXPECT_TRUE(keyboard.GetTextView().hidden);
    // The bounds turn while the keyboard is hidden, so the new width can only come from the layout
    // done on resuming.
    screen.rootBounds = {0, 0, 480, 320};
    keyboard.ResumeKeyboardAfterRotation();
    EXPECT_FALSE(keyboard.GetToolbar().hidden);
    EXPECT_EQ(keyboard.GetToolbar().frame.width, 480) << "laid out again over the turned keyboard";
}
} // namespace
