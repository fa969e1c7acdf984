// GUIUtility, GUIClip and the GUI's frame-state values from script code on
// the real runtime: state objects by exact type, the orderly exit through
// ExitGUIException, the OnGUI check, the matrix helpers, control IDs and
// focus, colours, flags, depth and tooltips, and skin modes outside the table.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

std::string UtilityCase(const char* method)
{
    return BindingCall("GUIUtilityCases", method).Text();
}

// The clip stack holds its base entry, as inside OnGUI; the OnGUI depth stays 0.
class GUIUtilityBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        CreateGUIManager();
        GetGUIState().clipState.BeginOnGUI(GetGUIState().GetEvent());
    }
    void TearDown() override
    {
        GetGUIState().clipState.EndOnGUI(GetGUIState().GetEvent());
        DestroyGUIManager();
    }
};
}

TEST_F(GUIUtilityBindings, ScriptCases)
{
    struct Case
    {
        const char* method;
        const char* expected;
    };
    const Case cases[] = {
        // none yet; A twice; B replaces; A again is a third object; query finds it; wrong type;
        // a derived object answers for its base; an empty ID.
        {"StateObjects", "True,True,True,True,True,True,True,True,True"},
        // null, itself, wrapped as inner, another exception, a wrapped other one.
        {"EndFromException", "False,True,True,False,False"},
        {"ExitGUIThrows", "ExitGUIException"},
        {"OutsideOnGUI", "System.ArgumentException,System.ArgumentException|"
                         "You can only call GUI functions from inside OnGUI.,System.ArgumentException"},
        // 90 degrees about (10, 10) takes (20, 10) to (10, 20), and back.
        {"RotateAroundPivot", "(10.000, 20.000) (20.000, 10.000)"},
        {"ScaleKeepsTheSizeOfScreenRects", "10,15,10,20"},
        {"ControlState", "1,77,55"},
        {"FrameStateValues", "RGBA(0.100, 0.200, 0.300, 0.400),RGBA(0.500, 0.600, 0.700, 0.800),"
                             "RGBA(0.900, 1.000, 0.000, 1.000),True,False,-3,\"\",True,\"\",tip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilityCase(c.method), c.expected) << c.method;
}

// Skin modes index a table of three; entries 1 and 2 stay empty, and modes
// outside it give null instead of reading past the table.
TEST_F(GUIUtilityBindings, SkinModesOtherThanTheGameSkinGiveNull)
{
    LogCapture log;
    EXPECT_EQ(UtilityCase("SkinsOutsideTheTable"), "null,null,null,null,null,");
}

TEST_F(GUIUtilityBindings, TooltipsAreTheFrameStatesOwn)
{
    BindingCall("GUIUtilityCases", "FrameStateValues").Invoke();
    const UTF16String* mouse = GetGUIState().GetMouseTooltip();
    const UTF16String* key = GetGUIState().GetKeyTooltip();
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(mouse->length, 3);
    EXPECT_EQ(key->length, 3);
}
