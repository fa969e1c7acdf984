// GUISkin and GUISettings from script code on the real runtime: the style
// table built on first use, keys ignoring case, custom styles hiding
// built-in names and later duplicates winning, the red error style of a
// missed lookup, a null custom list, and the cursor flash speed.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

std::string SkinCase(const char* method)
{
    return BindingCall("GUISkinCases", method).Text();
}

// Skins are script objects: their class needs its script asset.
class GUISkinBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MonoManager& manager = GetTestMonoManager();
        static MonoScript* script = CreateMonoScriptForClass(manager.GetEngineClass("GUISkin", true));
        ASSERT_NE(script, nullptr);
    }
};
}

TEST_F(GUISkinBindings, ScriptCases)
{
    struct Case
    {
        const char* method;
        const char* expected;
    };
    const Case cases[] = {
        // No styles and one null custom entry until the first lookup; then every built-in named by its key.
        {"NewSkin", "True,1,True|True,button,horizontalscrollbarleftbutton,True,True,True"},
        // A custom "Label" hides the built-in label from lookups only; of two "extra"s the later wins.
        {"CustomStyles", "True,True,label,True,Label"},
        {"NullCustomStyles", "True,True"},
        // -1 and not-a-number mean the platform's 2; 0 shows the cursor steadily.
        {"FlashSpeeds", "2,RGBA(1.000, 1.000, 1.000, 1.000),RGBA(0.500, 0.500, 1.000, 1.000),0,2,0.75,True"},
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(SkinCase(c.method), c.expected) << c.method;
    EXPECT_EQ(log.Count("customStyles is null."), 1);
}

TEST_F(GUISkinBindings, AMissedLookupWarnsAndGivesTheRedErrorStyle)
{
    LogCapture log;
    EXPECT_EQ(SkinCase("MissingStyle"), "True,RGBA(1.000, 0.000, 0.000, 1.000),True");
    EXPECT_TRUE(log.Contains("Unable to find style 'nope' in skin 'Plain' "));
}
