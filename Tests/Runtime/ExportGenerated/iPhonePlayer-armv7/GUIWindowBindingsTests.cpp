// Script GUI windows on the real runtime: the window function run through
// the window pass with its own layout root and skin, dragging from script,
// and clearing focus by an empty control name.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
const bool gRuntime = (UseManagedRuntime(), true);

class GUIWindowBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MonoManager& manager = GetTestMonoManager();
        static MonoScript* script = CreateMonoScriptForClass(manager.GetEngineClass("GUISkin", true));
        ASSERT_NE(script, nullptr);
        CreateGUIManager();
        InstallGUIWindows();
        GetScriptingHost().MakeMasterGUIEventCurrent();
        GetControlIDState().hotControl = 0;
    }
    void TearDown() override
    {
        GetControlIDState().hotControl = 0;
        UninstallGUIWindows();
        DestroyGUIManager();
    }

    // One OnGUI pass of the event over the caller.
    std::string Pass(const char* method, int type, float x = 0, float y = 0)
    {
        NativeGUIEvent event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        GUIFrameState& state = GetGUIState();
        state.CopyEvent(event);
        state.clipState.BeginOnGUI(state.GetEvent());
        state.BeginOnGUI(m_Script);
        const std::string result = BindingCall("GUIWindowCases", method).Text();
        state.EndOnGUI();
        state.clipState.EndOnGUI(state.GetEvent());
        return result;
    }

    ObjectGUIState m_Script;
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
