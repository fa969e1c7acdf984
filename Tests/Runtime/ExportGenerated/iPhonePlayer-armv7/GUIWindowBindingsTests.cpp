// Script GUI windows on the real runtime: the window function run through
// the window pass with its own layout root and skin, dragging from script,
// and clearing focus by an empty control name.
#include <gtest/gtest.h>

#include "ScriptGUIPasses.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

class GUIWindowBindings : public ScriptGUIPassTest
{
protected:
    GUIWindowBindings() : ScriptGUIPassTest("GUIWindowCases") {}
    void SetUp() override
    {
        ScriptGUIPassTest::SetUp();
        UseGUISkinScript();
        InstallGUIWindows();
    }
    void TearDown() override
    {
        UninstallGUIWindows();
        ScriptGUIPassTest::TearDown();
    }
};
}

TEST_F(GUIWindowBindings, AForcedRectGivesTheLayoutRootExactlyTheWindowsSize)
{
    // Unforced, the root keeps its defaults: no minimum, no maximum.
    EXPECT_EQ(Pass("ForcedRoot", kGUILayout), "7:120,120,80,80,7|7:0,0,0,0,7|");
}

TEST_F(GUIWindowBindings, TheSkinIsRestoredAfterTheWindowFunction)
{
    EXPECT_EQ(Pass("SkinRestored", kGUIRepaint), "True,True");
}

TEST_F(GUIWindowBindings, FocusingTheEmptyNameClearsKeyboardAndWindowFocus)
{
    EXPECT_EQ(Pass("ClearFocus", kGUILayout), "42,0,0");
    ASSERT_NE(GetGUIState().windowState, nullptr);
    EXPECT_EQ(GetGUIState().windowState->focusedWindowID, -1);
}

// Between events the frame state is the last event's copy: the clear must
// reach the keyboard state the next event starts from.
TEST_F(GUIWindowBindings, FocusingTheEmptyNameBetweenEventsClearsTheFocusTheNextEventStartsFrom)
{
    GetGUIManager().GetSavedKeyboardState().keyboardControl = 42;
    GetGUIState().keyboardControl = 42;
    BindingCall("GUIWindowCases", "ClearFocusBetweenEvents").Text();
    EXPECT_EQ(GetGUIManager().GetSavedKeyboardState().keyboardControl, 0);
    GetGUIState().BeginFrame(GetGUIManager().GetSavedKeyboardState());
    EXPECT_EQ(GetGUIState().keyboardControl, 0);
    GetGUIState().EndFrame(GetGUIManager().GetSavedKeyboardState());
}

TEST_F(GUIWindowBindings, DragWindowStartsOnAFreeMouseDownWhateverBeginWindowsIsGiven)
{
    for (const char* method : {"DragFree", "DragFreeOtherArguments", "DragAfterUse"})
    {
        SCOPED_TRACE(method);
        Pass(method, kGUILayout);
        GetControlIDState().hotControl = 0;
        const std::string expected = std::string(method) == "DragAfterUse" ? "0,False" : "0,True";
        EXPECT_EQ(Pass(method, kGUIMouseDown, 50, 50), expected);
        GetControlIDState().hotControl = 0;
    }
}
