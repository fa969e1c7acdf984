// Script scroll views inside OnGUI passes the test drives event by event:
// which bars the content needs and the clip they leave, the wheel's scroll
// at the next begin, the IDs a layout event reserves, scrolling a rectangle
// into view, and the stack of open views.
#include <gtest/gtest.h>

#include "FixedStyles.h"
#include "ScriptGUIPasses.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

class GUIScrollViewBindings : public ScriptGUIPassTest
{
protected:
    GUIScrollViewBindings() : ScriptGUIPassTest("GUIScrollViewCases") {}
    void SetUp() override
    {
        ScriptGUIPassTest::SetUp();
        UseGUISkinScript();
        RegisterFixedStylesCall();
    }
};
}

TEST_F(GUIScrollViewBindings, TheContentDecidesTheBarsAndTheClipLosesTheirSize)
{
    struct Case
    {
        const char* method;
        const char* expected;
    };
    const Case cases[] = {
        // The position passed in is (30, 40). Smaller content: no bars, and it comes back as 0.
        {"Smaller", "0,0|100,100"},
        // Wider only: a horizontal bar takes 15 px of height; no vertical scrolling.
        {"Wider", "30,0|100,85"},
        // Wider and 90 high: once the horizontal bar is in, the content is taller than the clip,
        // and the vertical position is clamped to the 5 px it can scroll.
        {"WiderAndJustTaller", "30,5|85,85"},
        {"Tall", "0,40|85,100"},
    };
    for (const Case& c : cases)
    {
        Pass("Reset", kGUILayout);
        EXPECT_EQ(Pass(c.method, kGUIRepaint), c.expected) << c.method;
    }
}

TEST_F(GUIScrollViewBindings, TheWheelScrollsTwentyPixelsAUnitClampedAtTheNextBegin)
{
    Pass("Zero", kGUILayout);
    Pass("Tall", kGUIRepaint);
    // Outside the view the wheel does nothing.
    Pass("Tall", kGUIDeltaEvent, 150, 50, Vector2f(0, 3));
    EXPECT_EQ(Pass("Tall", kGUIRepaint), "0,0|85,100");
    Pass("Tall", kGUIDeltaEvent, 50, 50, Vector2f(0, 3));
    EXPECT_EQ(Pass("Tall", kGUIRepaint), "0,60|85,100");
    // 300 high with 100 visible: no further than 200.
    Pass("Tall", kGUIDeltaEvent, 50, 50, Vector2f(0, 50));
    EXPECT_EQ(Pass("Tall", kGUIRepaint), "0,200|85,100");
}

TEST_F(GUIScrollViewBindings, TheLayoutEventHandsOutSixReservedIDs)
{
    // The view's own ID and three for each bar.
    EXPECT_EQ(Pass("LayoutIDs", kGUILayout), "7");
}

TEST_F(GUIScrollViewBindings, ScrollingToARectangleBelowScrollsByTheOverhang)
{
    Pass("Zero", kGUILayout);
    Pass("Tall", kGUIRepaint);
    // The rectangle ends at 170, the view shows up to 100.
    Pass("ScrollToBelow", kGUIRepaint);
    EXPECT_EQ(Pass("Tall", kGUIRepaint), "0,70|85,100");
}

TEST_F(GUIScrollViewBindings, EndingWithNoneOpenIsAnInvalidOperation)
{
    EXPECT_EQ(Pass("EndWithNoneOpen", kGUIRepaint), "InvalidOperationException");
}

TEST_F(GUIScrollViewBindings, AViewLeftOpenIsForgottenAtTheNextPassStart)
{
    EXPECT_EQ(Pass("LeftOpen", kGUIRepaint), "True,False");
}
