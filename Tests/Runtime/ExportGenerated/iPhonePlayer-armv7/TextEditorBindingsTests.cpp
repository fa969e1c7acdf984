// The script text editor and text fields on the real runtime: focus, word
// boundaries, edits, undo, the copy buffer, key commands and descriptions,
// and text fields edited through the stand-in on-screen keyboard.
#include <gtest/gtest.h>

#include "ScriptGUIPasses.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// The Linux shell with one keyboard whose text and done flag the tests
// set, remembering how the last keyboard was opened.
struct TestKeyboard
{
    std::string text;
    bool done = false;
};

class KeyboardShell : public LinuxApplicationShell
{
public:
    void CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                        bool autocorrection, bool multiline, bool secure, bool alert,
                        const std::string& placeholder) override
    {
        LinuxApplicationShell::CreateKeyboard(record, text, keyboardType, autocorrection, multiline, secure, alert,
                                              placeholder);
        keyboard.text = text;
        keyboard.done = false;
        opened = record;
        ++openCount;
    }
    std::string GetKeyboardText(const OnScreenKeyboardRecord&) override { return keyboard.text; }
    bool IsKeyboardDone() override { return keyboard.done; }
    TestKeyboard keyboard;
    OnScreenKeyboardRecord opened;
    int openCount = 0;
};

class TextEditorBindings : public ScriptGUIPassTest
{
protected:
    TextEditorBindings() : ScriptGUIPassTest("TextFieldCases") {}
    void SetUp() override
    {
        ScriptGUIPassTest::SetUp();
        SetApplicationShell(&m_Shell);
        m_Shell.keyboard = TestKeyboard();
    }
    void TearDown() override
    {
        SetApplicationShell(nullptr);
        ScriptGUIPassTest::TearDown();
    }

    static std::string Editor(const char* method) { return BindingCall("TextEditorCases", method).Text(); }

    KeyboardShell m_Shell;
};
}

TEST_F(TextEditorBindings, FocusSelectsAllOnOneLineAndNothingOnManyAndLosingItResetsOnlyTheScroll)
{
    EXPECT_EQ(Editor("Focus"), "0,4;0,4,0,0;0,0;0,0,0,0;");
}

TEST_F(TextEditorBindings, WordBoundariesFollowTheirTwoFamiliesOfRules)
{
    // "abc  def": 5, 5, 0, 3, 8; "abc.def ghi": 3, 4, 3, 7; the apostrophe is
    // letter-like; a carriage return is not crossed, a tab or line feed is,
    // a space skips all white space after it; previous separators.
    EXPECT_EQ(Editor("Words"), "5,5,0,3,8,3,4,3,7,4,1,2,2,4,4,0");
}

TEST_F(TextEditorBindings, EditsChangeExactlyTheirPartAndReportWhetherTheyDid)
{
    EXPECT_EQ(Editor("Edits"), "True:def|0,0;"
                               "True:abc  |5,5;"
                               "False:abc|0,0;"
                               "False:abc|3,3;"
                               "True:aef|1,1;"
                               "True:aef|1,1;"
                               "False:ab\ncd|3,3;"
                               "True:ab\n|3,3;"
                               "abXef|3,3");
}

TEST_F(TextEditorBindings, UndoRestoresTheSavedTextCursorAndAnchorOnce)
{
    EXPECT_EQ(Editor("Undo"), "hZZZlo|6,6;hello|1,3;hello|1,3");
}

TEST_F(TextEditorBindings, APasswordEditorLeavesTheCopyBufferAloneAndCutCopiesAndDeletes)
{
    EXPECT_EQ(Editor("CopyBuffer"), "kept,False,secret|0,3;sec,True,ret|0,0;True,retsec|6,6");
}

TEST_F(TextEditorBindings, CapsLockDoesNotBlockAKeyCommandAndTheModifiersComeBack)
{
    EXPECT_EQ(Editor("CapsLockKey"), "True,True,abc|1,1;False,abc|1,1");
}

TEST_F(TextEditorBindings, AnOperationWithoutActionLogsOnceAndReportsNoChange)
{
    LogCapture log;
    EXPECT_EQ(Editor("InactiveOperation"), "False,abc|1,1");
    EXPECT_EQ(log.Count("InactivePageUp"), 1);
}

TEST_F(TextEditorBindings, AWordDragFromTheStartAnchorsAtTheStartNotBeforeIt)
{
    EXPECT_EQ(Editor("WordDragFromStart"), "abc def|3,0");
}

TEST_F(TextEditorBindings, AWordDragOnAnEmptyTextLeavesTheCursorAtZero)
{
    EXPECT_EQ(Editor("WordDragOnEmptyText"), "|0,0");
}

TEST_F(TextEditorBindings, AKeyMappedBeforeTheFirstKeyEventJoinsThePlatformKeys)
{
    EXPECT_EQ(Editor("MapKeyFirst"), "True,abc|0,3;True,abc|3,3");
}

// Moves and selections report false, the text edits whether they changed
// the text, Copy and SelectAll false; codes without an action, and codes
// outside the enumeration, log and change nothing.
TEST_F(TextEditorBindings, EachOperationCodeRunsItsOwnOperationAndReportsAsItShould)
{
    LogCapture log;
    EXPECT_EQ(Editor("Operations"), "0:False:ab cd|1,1;"    // MoveLeft: to the earlier end
                                    "6:False:ab cd|0,0;"    // MoveTextStart
                                    "7:False:ab cd|5,5;"    // MoveTextEnd
                                    "18:False:ab cd|3,1;"   // SelectLeft
                                    "22:False:ab cd|0,1;"   // SelectTextStart
                                    "23:False:ab cd|5,1;"   // SelectTextEnd
                                    "36:True:ad|1,1;"       // Delete
                                    "37:True:ad|1,1;"       // Backspace
                                    "41:True:ad|1,1;"       // Cut
                                    "42:False:ab cd|4,1;"   // Copy
                                    "43:True:aZd|2,2;"      // Paste
                                    "44:False:ab cd|0,5;"   // SelectAll
                                    "45:False:ab cd|4,4;"   // SelectNone
                                    "9:False:ab cd|4,1;"
                                    "24:False:ab cd|4,1;"
                                    "25:False:ab cd|4,1;"
                                    "46:False:ab cd|4,1;"
                                    "-1:False:ab cd|4,1");
    EXPECT_EQ(log.Count("Unimplemented: "), 5);
}

TEST_F(TextEditorBindings, ACompositionReplacesTheSelectionWhicheverWayItRuns)
{
    EXPECT_EQ(Editor("CompositionSplice"), "abXYef,abXYef");
}

TEST_F(TextEditorBindings, KeyDescriptionsGiveKeyDownEventsByPrefixAndName)
{
    LogCapture log;
    // type, modifiers, key code, character
    EXPECT_EQ(Editor("KeyDescriptions"), "4,0,97,97;"       // a
                                         "4,0,97,97;"       // A
                                         "4,1,97,0;"        // #a
                                         "4,64,276,0;"      // left
                                         "4,65,276,0;"      // #left
                                         "4,0,13,10;"       // return
                                         "4,0,9,0;"         // tab
                                         "4,0,32,32;"       // space
                                         "4,0,271,10;"      // [enter]
                                         "4,70,278,0;"      // ^&home
                                         "4,0,0,0;"         // empty
                                         "4,64,296,0;"      // f15
                                         "4,0,27,0;"        // Escape, lower-cased first
                                         "4,0,261,0;"       // Keypad5, by the key code's name
                                         "4,1,0,0");        // # alone
    EXPECT_EQ(log.Count("Unable to find key name"), 1);
}

TEST_F(TextEditorBindings, NoTwoKeyCommandsOfOneSetGiveEqualEventsWithDifferentOperations)
{
    EXPECT_EQ(Editor("KeyCommandClashes"), "none");
}

TEST_F(TextEditorBindings, APressOpensTheKeyboardWithTheTextAndUsesTheEvent)
{
    EXPECT_EQ(Pass("OneField", kGUIMouseDown, 50, 50), "hello,False,MouseDown,closed,0");
    EXPECT_EQ(m_Shell.openCount, 0);
    EXPECT_EQ(Pass("OneField", kGUIMouseDown, 5, 5), "hello,False,Used,open,7001");
    EXPECT_EQ(m_Shell.openCount, 1);
    EXPECT_EQ(m_Shell.opened.text, "hello");
    EXPECT_TRUE(m_Shell.opened.autocorrection);
    EXPECT_FALSE(m_Shell.opened.secure);
    EXPECT_FALSE(m_Shell.opened.multiline);
}

TEST_F(TextEditorBindings, EachRepaintCopiesTheKeyboardTextCutToLengthAndDoneSetsChanged)
{
    Pass("OneField", kGUIMouseDown, 5, 5);
    m_Shell.keyboard.text = "hello world";
    EXPECT_EQ(Pass("OneField", kGUIRepaint), "hello wo,False,Repaint,open,7001");
    m_Shell.keyboard.text = "bye";
    m_Shell.keyboard.done = true;
    EXPECT_EQ(Pass("OneField", kGUIRepaint), "bye,True,Repaint,closed,7001");
    EXPECT_EQ(Pass("OneField", kGUIRepaint), "hello,False,Repaint,closed,7001");
    EXPECT_EQ(Pass("LongText", kGUILayout), "much");
}

TEST_F(TextEditorBindings, PressingASecondFieldDetachesTheFirst)
{
    Pass("TwoFields", kGUIMouseDown, 5, 5);
    EXPECT_EQ(Pass("TwoFields", kGUIMouseDown, 5, 35), "one,two,closed,open");
    m_Shell.keyboard.text = "typed";
    EXPECT_EQ(Pass("TwoFields", kGUIRepaint), "one,typed,closed,open");
}

TEST_F(TextEditorBindings, APasswordTypedOnTheKeyboardIsDrawnMasked)
{
    EXPECT_EQ(Pass("KeyboardDisplay", kGUIRepaint), "******,plain");
}

TEST_F(TextEditorBindings, APasswordIsMaskedOnlyInRepaintAndMouseDown)
{
    EXPECT_EQ(Pass("Password", kGUILayout), "pass,pass");
    EXPECT_EQ(Pass("Password", kGUIRepaint), "pass,****");
    // The press uses the event, so the display after it is the password again.
    EXPECT_EQ(Pass("Password", kGUIMouseDown, 5, 5), "pass,pass");
    EXPECT_TRUE(m_Shell.opened.secure);
    EXPECT_EQ(m_Shell.opened.text, "pass");
}

// A field's ID holding another kind of state object gets a new editor.
TEST_F(TextEditorBindings, AnotherKindOfStateObjectGivesWayToAnEditor)
{
    EXPECT_EQ(Pass("OtherStateObject", kGUILayout), "abc,True");
}

TEST_F(TextEditorBindings, ADestroyedKeyboardReadsEmptyAndNotDone)
{
    m_Shell.keyboard.done = true;
    EXPECT_EQ(Pass("AfterDestroy", kGUILayout), "typed,[],False");
}
