// The script GUI's toggles, toolbars and selection grids inside OnGUI passes
// the test drives event by event: the styles each button draws with, the
// selected button drawn last, the nearest button on a release outside, and
// the errors of bad column counts.
#include <gtest/gtest.h>

#include "ScriptGUIPasses.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

class GUIGridBindings : public ScriptGUIPassTest
{
protected:
    GUIGridBindings() : ScriptGUIPassTest("GUIGridCases") {}
    void SetUp() override
    {
        ScriptGUIPassTest::SetUp();
        UseGUISkinScript();
    }
};
}

TEST_F(GUIGridBindings, ToolbarsOfOneTwoAndMoreButtonsUseTheirOwnEndAndMiddleStyles)
{
    EXPECT_EQ(Pass("ToolbarStyles", kGUIRepaint),
              "0:tb|0:tbleft 1:tbright|0:tbleft 1:TBmid 2:tbright|0:tbleft 1:TBmid 2:TBmid 3:tbright|"
              "0:plain 1:plain 2:plain");
}

TEST_F(GUIGridBindings, TheSelectedButtonIsDrawnLastAndOnlyAnIndexInsideSelects)
{
    EXPECT_EQ(Pass("DrawOrders", kGUIRepaint),
              "0:s+hover 1:s 2:s|0:s 1:s 2:s|1:s 2:s+hover 0:s+on|0:s 2:s 1:s+on+hover+active");
}

TEST_F(GUIGridBindings, AReleaseOutsidePicksTheNearestButtonAndSetsChanged)
{
    EXPECT_EQ(Pass("Toolbar", kGUIMouseDown, 45, 10), "0,False,True,Used");
    EXPECT_EQ(Pass("Toolbar", kGUIMouseDrag, 300, 10), "0,False,True,Used");
    EXPECT_EQ(Pass("Toolbar", kGUIMouseUp, 300, 10), "2,True,False,Used");
    // Releasing on the selected button still reports a change.
    EXPECT_EQ(Pass("Toolbar", kGUIMouseDown, 5, 5), "0,False,True,Used");
    EXPECT_EQ(Pass("Toolbar", kGUIMouseUp, 5, 5), "0,True,False,Used");
}

TEST_F(GUIGridBindings, APressOutsideDoesNothing)
{
    EXPECT_EQ(Pass("Toolbar", kGUIMouseDown, 45, 30), "0,False,False,MouseDown");
    EXPECT_EQ(Pass("Toolbar", kGUIMouseUp, 45, 10), "0,False,False,MouseUp");
}

TEST_F(GUIGridBindings, LayoutOfButtonsAndTheNearestOne)
{
    // Two columns with a 10-px gap; the third button starts the second row.
    EXPECT_EQ(Pass("GridRects", kGUIRepaint), "10|0,0,45,20|55,0,45,20|0,30,45,20");
    // Ties keep the lower index.
    EXPECT_EQ(Pass("Nearest", kGUIRepaint), "0,1,2,-1,1");
}

TEST_F(GUIGridBindings, ZeroColumnsDivideByZeroButAnEmptyGridReturnsTheSelection)
{
    EXPECT_EQ(Pass("ZeroColumns", kGUIRepaint), "DivideByZeroException");
    EXPECT_EQ(Pass("EmptyGrid", kGUIRepaint), "7");
}

TEST_F(GUIGridBindings, AToggleFlipsOnAClickOverIt)
{
    EXPECT_EQ(Pass("Toggle", kGUIMouseDown, 5, 5), "False,Used");
    EXPECT_EQ(Pass("Toggle", kGUIMouseUp, 5, 5), "True,Used");
}
