// The script GUI's texture drawing and the text cursor's blink: where a
// texture lands and which part shows by scale mode, nothing read or drawn
// outside repaint, and the cursor shown in the first half of each period.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

std::string TextureCase(const char* method)
{
    return BindingCall("GUITextureCases", method).Text();
}

class GUITextureBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        CreateGUIManager();
        GetScriptingHost().MakeMasterGUIEventCurrent();
    }
    void TearDown() override { DestroyGUIManager(); }
};
}

TEST_F(GUITextureBindings, AWideTextureIsFittedOrCroppedByScaleModeAndAnUnknownModeDrawsNothing)
{
    EXPECT_EQ(TextureCase("FitWideTexture"), "0:0,0,100,100|0,0,1,1;"
                                      "1:0,0,100,100|0.25,0,0.5,1;"
                                      "2:0,25,100,50|0,0,1,1;"
                                      "3:none;");
}

TEST_F(GUITextureBindings, EqualAspectsShowTheWholeTextureInTheWholeRectangle)
{
    EXPECT_EQ(TextureCase("FitEqualAspects"), "5,5,40,20|0,0,1,1;5,5,40,20|0,0,1,1");
}

TEST_F(GUITextureBindings, OutsideRepaintNothingIsReadOrDrawn)
{
    NativeGUIEvent event;
    event.type = kGUILayout;
    GetGUIState().CopyEvent(event);
    EXPECT_EQ(TextureCase("DrawOutsideRepaint"), "Layout");
}

TEST_F(GUITextureBindings, TheCursorShowsInTheFirstHalfOfEachPeriodAndSteadilyAtSpeedZero)
{
    EXPECT_EQ(TextureCase("Blink"), "1,1,0,1,0,1");
}
