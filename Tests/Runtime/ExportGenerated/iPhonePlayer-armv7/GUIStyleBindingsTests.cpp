// The script GUI styles, style states, offsets and contents on the real
// runtime: handles made once and pointing into the style's own record,
// offsets, copies, hashes and temporaries, the draw record's layout, and
// freed records and out-of-range parts raising the null-reference exception.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

std::string StyleCase(const char* method)
{
    return BindingCall("GUIStyleCases", method).Text();
}

class GUIStyleBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        CreateGUIManager();
    }
    void TearDown() override { DestroyGUIManager(); }
};
}

// The margin handle is native offset set 1 and padding set 2, although the
// script's cache declares padding first; states write into the record.
TEST_F(GUIStyleBindings, HandlesWriteIntoTheStylesOwnRecord)
{
    MonoObject* wrapper = BindingCall("GUIStyleCases", "StyleWithParts").Invoke();
    ASSERT_NE(wrapper, nullptr);
    const GUIStyle* style = static_cast<const GUIStyle*>(GetNativePointerField(wrapper));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->margin.left, 1);
    EXPECT_EQ(style->margin.bottom, 4);
    EXPECT_EQ(style->padding.left, 5);
    EXPECT_EQ(style->padding.bottom, 8);
    EXPECT_EQ(style->border.left, 9);
    EXPECT_EQ(style->overflow.left, 0);
    EXPECT_EQ(style->states[kStyleNormal].textColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(style->states[kStyleHover].textColor, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(style->states[kStyleOnNormal].textColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(style->name, "parts");
    EXPECT_EQ(style->fontSize, 13);
    EXPECT_EQ(style->alignment, 4);
    EXPECT_TRUE(style->wordWrap);
    EXPECT_TRUE(style->stretchHeight);
    EXPECT_EQ(style->contentOffset.x, 2.0f);
    EXPECT_EQ(style->contentOffset.y, 3.0f);
}

TEST_F(GUIStyleBindings, ScriptCases)
{
    struct Case
    {
        const char* method;
        const char* expected;
    };
    const Case cases[] = {
        // normal, hover, margin, padding, border twice each; normal vs hover; margin vs padding.
        {"HandlesAreMadeOnceAndKept", "True,True,True,True,True,False,False"},
        {"NewStyleDefaults", "\"\",0,True,False,0,0,(0.0, 0.0),RGBA(0.000, 0.000, 0.000, 1.000),True,"
                             "RectOffset (l:0 r:0 t:0 b:0)"},
        {"CopiesAreIndependent", "parts,13,1,copy,30,40,8,RGBA(1.000, 0.000, 0.000, 0.500)|"
                                 "System.NullReferenceException"},
        {"OwnStatesAndOffsets", "RGBA(0.000, 0.000, 0.000, 1.000),True,RectOffset (l:0 r:0 t:0 b:0)|"
                                "RGBA(0.250, 0.500, 0.750, 1.000),RectOffset (l:-3 r:5 t:2 b:6),2,8"},
        {"AddAndRemove", "12,14,95,41|8,6,105,59|10,10,100,50"},
        {"ContentHashes", "0,0,0,True,True,True,True,True"},
        {"TemporariesAreShared", "True,two,False,2,ab,False"},
        // 64-bit target pointer, then the rectangle, then the four flags.
        {"DrawRecordSize", "40,8,24"},
        {"PartsOutsideTheRangeRaise", "System.NullReferenceException,System.NullReferenceException,"
                                      "System.NullReferenceException,System.NullReferenceException,ok,ok"},
        {"FreedStyleRaises", "System.NullReferenceException,System.NullReferenceException,"
                             "System.NullReferenceException,System.NullReferenceException,"
                             "System.NullReferenceException,System.NullReferenceException,"
                             "System.NullReferenceException,System.NullReferenceException,"
                             "System.NullReferenceException,System.NullReferenceException,ok"},
        {"FreedStateAndOffsetRaise", "System.NullReferenceException,System.NullReferenceException,"
                                     "System.NullReferenceException,System.NullReferenceException,"
                                     "System.NullReferenceException"},
        {"StyleText", "GUIStyle 'button',True"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleCase(c.method), c.expected) << c.method;
}

TEST_F(GUIStyleBindings, ANullContentMeasuresAsEmptyAndIsNotDrawnForAControl)
{
    LogCapture log;
    EXPECT_EQ(StyleCase("NullContentIsEmpty"), "(7.0, 3.0),(7.0, 3.0),True");
    EXPECT_TRUE(log.Contains("Style.Draw may not be called with GUIContent that is null."));
}
