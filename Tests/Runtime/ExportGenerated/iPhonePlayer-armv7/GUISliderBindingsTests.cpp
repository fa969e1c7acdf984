// Script sliders and scrollbars inside OnGUI passes the test drives event by
// event: thumb placement and hit area, jumps and drags, paging a held trough
// and stepping a held arrow with the timed repeat, clamping, and the style
// suffixes that name a trough's thumb and buttons.
#include <gtest/gtest.h>

#include "FixedStyles.h"
#include "ScriptGUIPasses.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

class GUISliderBindings : public ScriptGUIPassTest
{
protected:
    GUISliderBindings() : ScriptGUIPassTest("GUISliderCases") {}
    void SetUp() override
    {
        ScriptGUIPassTest::SetUp();
        UseGUISkinScript();
        RegisterFixedStylesCall();
    }
};

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}

TEST_F(GUISliderBindings, TheThumbSitsTenPixelsAValueAndANarrowOneIsHitWithinTwelve)
{
    // 0..10 in 110 px with a 10-px thumb; reversed, the thumb moves the other way.
    EXPECT_EQ(Pass("ThumbPlaces", kGUIRepaint), "50,80,50,20|49,12");
}

TEST_F(GUISliderBindings, APressOnTheTroughJumpsThenDrags)
{
    Pass("Reset0", kGUILayout);
    EXPECT_EQ(Pass("Forwards", kGUIMouseDown, 80, 10), "7.5,True,Used");
    EXPECT_EQ(Pass("Forwards", kGUIMouseDrag, 90, 10), "8.5,True,Used");
    EXPECT_EQ(Pass("Forwards", kGUIMouseUp, 90, 10), "8.5,False,Used");
    EXPECT_EQ(GetControlIDState().hotControl, 0);

    Pass("Reset0", kGUILayout);
    EXPECT_EQ(Pass("Reversed", kGUIMouseDown, 80, 10), "2.5,True,Used");
    Pass("Reversed", kGUIMouseUp, 80, 10);
}

TEST_F(GUISliderBindings, AStateObjectOfAnotherKindIsReplacedNotACastError)
{
    EXPECT_EQ(Pass("OtherStateObject", kGUIMouseDown, 80, 10), "7.5,SliderState");
}

TEST_F(GUISliderBindings, ANarrowThumbTakesPressesWithinTwelvePixels)
{
    // The 4-px thumb at value 5 spans 53..57; its hit area 49..61.
    Pass("Reset5", kGUILayout);
    EXPECT_EQ(Pass("Narrow", kGUIMouseDown, 50, 10), "5,False,Used");
    Pass("Narrow", kGUIMouseUp, 50, 10);
    Pass("Reset5", kGUILayout);
    EXPECT_TRUE(EndsWith(Pass("Narrow", kGUIMouseDown, 47, 10), ",True,Used"));
    Pass("Narrow", kGUIMouseUp, 47, 10);
}

TEST_F(GUISliderBindings, HoldingTheTroughPagesByNineThenRepeatsAfterTheFirstWait)
{
    Pass("StartBar", kGUILayout);
    EXPECT_EQ(Pass("Scroll", kGUIMouseDown, 150, 10), "9,250");
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 150, 10), "9,250");
    Pass("Expire", kGUILayout);
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 150, 10), "18,30");
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 150, 10), "18,30");
    Pass("Scroll", kGUIMouseUp, 150, 10);
    EXPECT_EQ(GetControlIDState().hotControl, 0);
}

TEST_F(GUISliderBindings, HoldingAnArrowStepsOnTheFirstRepaintThenAfterTheFirstWait)
{
    Pass("StartBarAt50", kGUILayout);
    EXPECT_EQ(Pass("Scroll", kGUIMouseDown, 215, 10).substr(0, 3), "50,");
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 215, 10), "60,250");
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 215, 10), "60,250");
    Pass("Expire", kGUILayout);
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 215, 10), "70,30");
    EXPECT_EQ(Pass("Scroll", kGUIRepaint, 215, 10), "70,30");
    EXPECT_EQ(Pass("Scroll", kGUIMouseUp, 215, 10), "70,30");
    EXPECT_EQ(GetControlIDState().hotControl, 0);
}

TEST_F(GUISliderBindings, ValuesOutOfRangeComeBackClamped)
{
    EXPECT_EQ(Pass("Clamped", kGUILayout), "0,90,90");
}

TEST_F(GUISliderBindings, EachBuiltInTroughKeyNamesItsThumbAndButtons)
{
    EXPECT_EQ(Pass("SuffixKeys", kGUILayout), "True,True,True,True,True,True,True,True");
}
