#pragma once
// What the script GUI binding tests share: a GUI manager with the master
// event current and no hot control around each test, and one OnGUI pass of
// an event over a C# cases class, the way the GUI manager runs a behaviour.

#include <gtest/gtest.h>

#include <string>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

class ScriptGUIPassTest : public ::testing::Test
{
protected:
    explicit ScriptGUIPassTest(const char* casesClass) : m_CasesClass(casesClass) {}

    void SetUp() override
    {
        GetTestMonoManager();
        CreateGUIManager();
        GetScriptingHost().MakeMasterGUIEventCurrent();
        GetControlIDState().hotControl = 0;
    }
    void TearDown() override
    {
        GetControlIDState().hotControl = 0;
        DestroyGUIManager();
    }

    // Skins made by the cases need the engine's "GUISkin" script.
    static void UseGUISkinScript()
    {
        static MonoScript* script = CreateMonoScriptForClass(GetTestMonoManager().GetEngineClass("GUISkin", true));
        ASSERT_NE(script, nullptr);
    }

    // One OnGUI pass of the event over the caller.
    std::string Pass(const char* method, int type, float x = 0, float y = 0, Vector2f delta = Vector2f(0, 0))
    {
        NativeGUIEvent event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.delta = delta;
        GUIFrameState& state = GetGUIState();
        state.CopyEvent(event);
        state.clipState.BeginOnGUI(state.GetEvent());
        state.BeginOnGUI(m_Script);
        const std::string result = BindingCall(m_CasesClass, method).Text();
        state.EndOnGUI();
        state.clipState.EndOnGUI(state.GetEvent());
        return result;
    }

private:
    const char* m_CasesClass;
    ObjectGUIState m_Script;
};
