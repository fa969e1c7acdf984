// The automatic GUI layout's tree and bookkeeping from script code: margins
// moving out of an unstyled group, spacing and stretch along a group,
// proportional distribution, clamping across, options, the empty tree of an
// owner's first non-layout event, and separate caches for windows.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Tests/TestSupport/ManagedHeapCensus.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Objects of the class alive after a full collection, those waiting for
// their finaliser included.
uint64_t LiveObjectsOf(const char* className)
{
    const ManagedHeapCensus census = TakeManagedHeapCensus();
    for (const ManagedClassCount& count : census.classes)
        if (count.name == className)
            return count.objects;
    return 0;
}

class GUILayoutBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        CreateGUIManager();
        GetScriptingHost().MakeMasterGUIEventCurrent();
    }
    void TearDown() override { DestroyGUIManager(); }

    void SetEventType(int type)
    {
        NativeGUIEvent event;
        event.type = type;
        GetGUIState().CopyEvent(event);
    }
};
}

TEST_F(GUILayoutBindings, ScriptCases)
{
    struct Case
    {
        const char* method;
        const char* expected;
    };
    const Case cases[] = {
        // childMin max(58, 88) - 8, childMax 100; the margins 4 move out to the group.
        {"VerticalUnstyledGroup", "80,100,4,4,80,100"},
        {"HeldMarginAcrossAMeasure", "4,4,7,0,True"},
        // 10 + 2 + 10 + 2 - 2; at width 30 the first takes the 6 left over.
        {"HorizontalGroupWithSpacing", "22,22|0,16|18,10"},
        {"ProportionalDistribution", "15,15,15"},
        {"AcrossClampsOnlyWhatDoesNotStretch", "20,100"},
        // Maximum below the minimum lowers it; minimum above the maximum raises it.
        {"Options", "10,10,0,50,50|33,33,44,44,0|True,False,3"},
        {"SeparateCaches", "True,True,True"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BindingCall("LayoutCases", c.method).Text(), c.expected) << c.method;
}

TEST_F(GUILayoutBindings, AnOwnersFirstNonLayoutEventSeesAnEmptyTree)
{
    SetEventType(kGUIRepaint);
    EXPECT_EQ(BindingCall("LayoutCases", "FirstEventSeesAnEmptyTree").Int(4711).Text(), "True,0,1");
}

TEST_F(GUILayoutBindings, AnEmptyRootWithTheEmptyStyleIsPlacedAtTheOriginWithNoSize)
{
    SetEventType(kGUILayout);
    EXPECT_EQ(BindingCall("LayoutCases", "EmptyRootLayout").Int(4712).Text(), "(0, 0, 0, 0)");
}

// The layout's groups, made anew each GUI pass, keep their margins in plain
// numbers: a RectOffset a group (a native record with a finaliser) would
// outlive its first collection and be carried into the old generation, a few
// every frame. The numbers stay those of a margin read through a RectOffset.
TEST_F(GUILayoutBindings, GroupsMadeEachPassMakeNoRectOffsets)
{
    const int kPasses = 200;
    const uint64_t before = LiveObjectsOf("OvanaEngine.RectOffset");
    // The same numbers as when the groups' margins were RectOffsets.
    EXPECT_EQ(BindingCall("LayoutCases", "RepeatedNestedLayout").Int(kPasses).Text(), "43,(24, 3, 76, 23)");
    // The test style's own offsets aside: two a pass before.
    EXPECT_LE(LiveObjectsOf("OvanaEngine.RectOffset"), before + 8) << "a RectOffset a group";
}
