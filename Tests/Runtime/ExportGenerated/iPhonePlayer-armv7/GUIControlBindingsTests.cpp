// The script GUI's repeat button and box inside OnGUI passes the test
// drives event by event: a held repeat button reports true on each repaint
// over it and on the release over it, false on its mouse-down.
#include <gtest/gtest.h>

#include "ScriptGUIPasses.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

class GUIControlBindings : public ScriptGUIPassTest
{
protected:
    GUIControlBindings() : ScriptGUIPassTest("GUICases") {}
};
}

TEST_F(GUIControlBindings, AHeldRepeatButtonIsTrueOnEachRepaintOverItAndOnTheReleaseOverIt)
{
    EXPECT_EQ(Pass("RepeatButton", kGUILayout, 5, 5), "False,False,Layout");
    EXPECT_EQ(Pass("RepeatButton", kGUIMouseDown, 5, 5), "False,True,Used");
    EXPECT_EQ(Pass("RepeatButton", kGUIRepaint, 5, 5), "True,True,Repaint");
    EXPECT_EQ(Pass("RepeatButton", kGUIRepaint, 6, 4), "True,True,Repaint");
    EXPECT_EQ(Pass("RepeatButton", kGUIRepaint, 50, 5), "False,True,Repaint");
    EXPECT_EQ(Pass("RepeatButton", kGUIMouseUp, 5, 5), "True,False,Used");
    EXPECT_EQ(Pass("RepeatButton", kGUIRepaint, 5, 5), "False,False,Repaint");
}

TEST_F(GUIControlBindings, ARepeatButtonPressedInsideAndReleasedOutsideIsNeverTrue)
{
    EXPECT_EQ(Pass("RepeatButton", kGUIMouseDown, 5, 5), "False,True,Used");
    EXPECT_EQ(Pass("RepeatButton", kGUIRepaint, 20, 20), "False,True,Repaint");
    EXPECT_EQ(Pass("RepeatButton", kGUIMouseUp, 20, 20), "False,False,Used");
    // A press outside takes nothing.
    EXPECT_EQ(Pass("RepeatButton", kGUIMouseDown, 20, 20), "False,False,MouseDown");
}

TEST_F(GUIControlBindings, ABoxTakesAnIDButLeavesTheEventAlone)
{
    EXPECT_EQ(Pass("Box", kGUIMouseDown, 5, 5), "MouseDown");
    EXPECT_EQ(Pass("Box", kGUIRepaint, 5, 5), "Repaint");
}

// The built-in resources are not loaded here: the default skin is missing.
TEST_F(GUIControlBindings, SettingNoSkinWithoutABuiltInSkinLeavesNoneCurrent)
{
    LogCapture log;
    EXPECT_EQ(Pass("SkinWithoutADefault", kGUIRepaint, 0, 0), "True");
}
