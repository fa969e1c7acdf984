// The frame state: stable control IDs across passes and changed hint
// sequences, used events, pending control names, named focus, tooltips and
// the event-type filters with hot and keyboard controls.

#include <gtest/gtest.h>

#include "RecordingGUIBehaviours.h"

namespace
{
class GUIStateTest : public ::testing::Test
{
protected:
    // Both accessors return references into the one frame state, so a type written through event()
    // is what the state's own calls see.
    GUIFrameState& state() { return gui.state(); }
    NativeGUIEvent& event() { return state().GetEvent(); }

    // One OnGUI of the script over the given event type.
    template <class Body>
    void Pass(int type, Body body)
    {
        // The type is set first because the calls below act on the current event. The clip stack
        // opens before the script and closes after it, so the script's whole OnGUI runs inside the
        // clip's bracket.
        event().type = type;
        state().clipState.BeginOnGUI(event());
        state().BeginOnGUI(script);
        body();
        state().EndOnGUI();
        state().clipState.EndOnGUI(event());
    }

    RecordingGUIScope gui;
    // Holds the ID list. Each Pass of a test begins with this same object, and that is what lets
    // IDs carry over from one pass to the next.
    ObjectGUIState script;
};

// The third pass asks for hint 30 between 10 and 20. Matching by position alone would hand 20's
// old ID to 30, so the search has to go by hint. The fourth pass shows that the inserted control
// then keeps its own ID too.
TEST_F(GUIStateTest, HintsKeepTheirIDsAcrossPassesAndANewHintLeavesTheOthersAlone)
{
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0, a3 = 0, c3 = 0, b3 = 0;
    Pass(kGUILayout, [&] {
        a1 = state().GetControlIDNoRect(10, kGUIFocusPassive);
        b1 = state().GetControlIDNoRect(20, kGUIFocusPassive);
    });
    Pass(kGUIRepaint, [&] {
        a2 = state().GetControlIDNoRect(10, kGUIFocusPassive);
        b2 = state().GetControlIDNoRect(20, kGUIFocusPassive);
    });
    Pass(kGUIRepaint, [&] {
        a3 = state().GetControlIDNoRect(10, kGUIFocusPassive);
        c3 = state().GetControlIDNoRect(30, kGUIFocusPassive);
        b3 = state().GetControlIDNoRect(20, kGUIFocusPassive);
    });
    int a4 = 0, c4 = 0, b4 = 0;
    Pass(kGUILayout, [&] {
        a4 = state().GetControlIDNoRect(10, kGUIFocusPassive);
        c4 = state().GetControlIDNoRect(30, kGUIFocusPassive);
        b4 = state().GetControlIDNoRect(20, kGUIFocusPassive);
    });
    EXPECT_EQ(a4, a1);
    EXPECT_EQ(c4, c3);
    EXPECT_EQ(b4, b1);
    EXPECT_NE(a1, b1);
    EXPECT_EQ(a2, a1);
    EXPECT_EQ(b2, b1);
    EXPECT_EQ(a3, a1);
    EXPECT_EQ(b3, b1);
    EXPECT_NE(c3, a1);
    EXPECT_NE(c3, b1);
}

// Equal hints are told apart by the order of the requests. A record found once in a pass must not
// be found again in it, or the second request would get the first one's ID.
TEST_F(GUIStateTest, TwoRequestsWithOneHintGetTwoIDsAndKeepThem)
{
    int first[2] = {};
    int second[2] = {};
    Pass(kGUILayout, [&] {
        first[0] = state().GetControlIDNoRect(7, kGUIFocusKeyboard);
        first[1] = state().GetControlIDNoRect(7, kGUIFocusKeyboard);
    });
    Pass(kGUIRepaint, [&] {
        second[0] = state().GetControlIDNoRect(7, kGUIFocusKeyboard);
        second[1] = state().GetControlIDNoRect(7, kGUIFocusKeyboard);
    });
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
}

TEST_F(GUIStateTest, AUsedEventGivesMinusOneAndOutsideOnGUIAFreshID)
{
    int id = 0;
    Pass(kGUIUsed, [&] { id = state().GetControlIDNoRect(1, kGUIFocusKeyboard); });
    EXPECT_EQ(id, -1);
    // The used event must leave no record behind, as its -1 is no real ID.
    EXPECT_EQ(script.idList.GetRecordCount(), 0u);
    // With no OnGUI open there is no list to match the hint against. Each request takes the next
    // number, so the same hint gives two consecutive IDs.
    const int outside = state().GetControlIDNoRect(1, kGUIFocusKeyboard);
    EXPECT_EQ(state().GetControlIDNoRect(1, kGUIFocusKeyboard), outside + 1);
}

TEST_F(GUIStateTest, APendingNameSurvivesANativeControlAndNamesTheNextOne)
{
    int named = 0;
    Pass(kGUIRepaint, [&] {
        state().SetNameOfNextKeyboardControl("field");
        // The native control does not take the name; the passive one after it does. The name is
        // therefore used up by the first control that is not native, whether or not it can have
        // keyboard focus.
        state().GetControlIDNoRect(1, kGUIFocusNative);
        EXPECT_TRUE(state().HasPendingControlName());
        named = state().GetControlIDNoRect(2, kGUIFocusPassive);
        EXPECT_FALSE(state().HasPendingControlName());
    });
    // Called after the OnGUI has ended, so the name map must outlast the pass.
    state().FocusKeyboardControl("field");
    EXPECT_EQ(state().keyboardControl, named);
    EXPECT_EQ(state().GetNameOfFocusedControl(), "field");
    // A name not in the map drops focus.
    state().FocusKeyboardControl("nothing");
    EXPECT_EQ(state().keyboardControl, 0);
    EXPECT_EQ(state().GetNameOfFocusedControl(), "");
}

TEST_F(GUIStateTest, APendingNameAndTooltipsLastUntilTheEndOfTheirOnGUI)
{
    Pass(kGUIRepaint, [&] {
        state().SetNameOfNextKeyboardControl("lost");
        state().SetMouseTooltip(UTF16String("tip"));
        // A failed ASSERT returns from the lambda only, so Pass still closes its brackets.
        ASSERT_NE(state().GetMouseTooltip(), nullptr);
        EXPECT_EQ(state().GetMouseTooltip()->length, 3);
    });
    EXPECT_FALSE(state().HasPendingControlName());
    EXPECT_EQ(state().GetMouseTooltip(), nullptr);
}

TEST_F(GUIStateTest, BeginOnGUIResetsTheScriptsDrawingState)
{
    // Each field gets a value other than its default before the pass, so that the checks inside
    // can only hold if BeginOnGUI has reset it. The default depth is 1, not 0.
    state().enabled = 0;
    state().changed = 1;
    state().depth = -4;
    state().color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    Pass(kGUIRepaint, [&] {
        EXPECT_EQ(state().enabled, 1);
        EXPECT_EQ(state().changed, 0);
        EXPECT_EQ(state().depth, 1);
        EXPECT_EQ(state().color.r, 1.0f);
    });
}

TEST_F(GUIStateTest, RectsAreStoredForFocusableControlsOutsideLayout)
{
    // Makes the record for hint 3 in a layout pass, where the rect is not stored. The repaint then
    // finds that record and fills in its own rect, so x is 5.
    Pass(kGUILayout, [&] { state().GetControlID(3, kGUIFocusKeyboard, Rectf(1.0f, 2.0f, 3.0f, 4.0f)); });
    Pass(kGUIRepaint, [&] {
        state().GetControlID(3, kGUIFocusKeyboard, Rectf(5.0f, 6.0f, 7.0f, 8.0f));
        EXPECT_EQ(script.idList.GetLastRecord().rect.x, 5.0f);
        state().GetControlID(4, kGUIFocusPassive, Rectf(9.0f, 9.0f, 9.0f, 9.0f));
        // For a passive control the rect passed in is dropped, and the record keeps the -1 that
        // marks it as unset.
        EXPECT_EQ(script.idList.GetLastRecord().rect.x, -1.0f);
    });
}

// ---- Event-type filters ------------------------------------------------------------------------------------
TEST_F(GUIStateTest, WithAHotControlAndTheMouseOutsideTheClipOnlyTheHotControlSeesMouseDown)
{
    NativeGUIEvent down = MakeGUIEvent(kGUIMouseDown, 500.0f, 500.0f);
    state().CopyEvent(down);
    state().clipState.BeginOnGUI(event());
    // The clip covers 0 to 100 and the mouse is at 500, so every mouse event here is outside it.
    state().clipState.Push(event(), Rectf(0.0f, 0.0f, 100.0f, 100.0f), Vector2f(), Vector2f(), false);
    ASSERT_FALSE(state().clipState.IsMouseInsideClip());
    GetControlIDState().hotControl = 7;
    state().keyboardControl = 3;
    struct Case
    {
        int type;
        int control;
        int seen;
    };
    // Control 7 is hot, 3 has the keyboard and 5 has neither. The hot control gets the mouse-down
    // in spite of the clip. A key-down reaches both 3 and 7, but not 5. Repaint and layout reach a
    // control whatever its ID.
    const Case cases[] = {
        {kGUIMouseDown, 5, kGUIIgnore}, {kGUIMouseDown, 7, kGUIMouseDown}, {kGUIMouseDrag, 5, kGUIIgnore},
        {kGUIKeyDown, 5, kGUIIgnore},   {kGUIKeyDown, 3, kGUIKeyDown},     {kGUIKeyDown, 7, kGUIKeyDown},
        {kGUIRepaint, 5, kGUIRepaint},  {kGUILayout, 5, kGUILayout},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " for " << c.control);
        event().type = c.type;
        EXPECT_EQ(GetGUIEventTypeForControl(state(), event(), c.control), c.seen);
    }
    // Without a hot control the plain filter applies: outside the clip a
    // mouse-down is ignored, a key-down is not.
    GetControlIDState().hotControl = 0;
    // Control 7 has lost its exception along with the hot state, so the same mouse-down that it
    // saw above is now ignored.
    event().type = kGUIMouseDown;
    EXPECT_EQ(GetGUIEventTypeForControl(state(), event(), 7), kGUIIgnore);
    event().type = kGUIKeyDown;
    EXPECT_EQ(GetGUIEventTypeForControl(state(), event(), 7), kGUIKeyDown);
    state().clipState.Pop(event());
    state().clipState.EndOnGUI(event());
}

TEST_F(GUIStateTest, WhileDisabledOnlyRepaintLayoutAndUsedPass)
{
    state().clipState.BeginOnGUI(event());
    state().enabled = 0;
    // Keyboard and hot control are both set to show that neither lifts the disabled state: the
    // last check asks for control 3 itself and still gets ignore.
    state().keyboardControl = 3;
    GetControlIDState().hotControl = 9;
    for (int type = 0; type <= 15; ++type)
    {
        SCOPED_TRACE(type);
        event().type = type;
        const bool passes = type == kGUIRepaint || type == kGUILayout || type == kGUIUsed;
        EXPECT_EQ(GetGUIEventType(state(), event()), passes ? type : int(kGUIIgnore));
    }
    event().type = kGUIKeyDown;
    EXPECT_EQ(GetGUIEventTypeForControl(state(), event(), 3), kGUIIgnore);
    // Closes the clip bracket opened at the top, since this test calls the filters without Pass.
    state().clipState.EndOnGUI(event());
}
}
