// The native button, toggle and label over recorded events.
#include <gtest/gtest.h>

#include "RecordingGUIBehaviours.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
// Runs controls on a GUI frame state without a player. The script state stays the same across the
// passes of one test, as it would for one script receiving several events.
class GUIControls : public ::testing::Test
{
protected:
    GUIFrameState& state() { return gui.state(); }
    NativeGUIEvent& event() { return state().GetEvent(); }
    // Plays one event through a complete pass. The clip stack opens before the frame state and
    // closes after it, so the body runs with both active and the mouse already mapped.
    template <class Body>
    void Pass(int type, Vector2f mouse, Body body)
    {
        event().type = type;
        event().mousePosition = mouse;
        state().clipState.BeginOnGUI(event());
        state().BeginOnGUI(script);
        body();
        state().EndOnGUI();
        state().clipState.EndOnGUI(event());
    }
    // One button pass per event; true when any pass clicked.
    bool Click(Vector2f down, Vector2f up)
    {
        // Collects the result over press, drag and release, since a button reports its click in a
        // single pass only.
        bool clicked = false;
        for (std::pair<int, Vector2f> step : {std::make_pair(int(kGUIMouseDown), down),
                                              std::make_pair(int(kGUIMouseDrag), up),
                                              std::make_pair(int(kGUIMouseUp), up)})
            Pass(step.first, step.second, [&] { clicked |= DoButton(state(), button, content, style); });
        return clicked;
    }
    // The hot control is global and would leak into the next test if a failure left it set.
    void TearDown() override { GetControlIDState().hotControl = 0; }

    RecordingGUIScope gui;
    ObjectGUIState script;
    GUIStyle style;
    GUIContent content;
    const Rectf button = Rectf(10.0f, 10.0f, 50.0f, 20.0f);
};
} // namespace

TEST_F(GUIControls, AClickMustPressAndReleaseInside)
{
    // The second row presses inside and releases outside, the third the other way round; neither
    // may click. In each row the hot control must be free again after the release.
    struct Case
    {
        Vector2f down, up;
        bool clicked;
    } const cases[] = {
        {{20.0f, 15.0f}, {30.0f, 20.0f}, true},
        {{20.0f, 15.0f}, {200.0f, 200.0f}, false},
        {{200.0f, 200.0f}, {20.0f, 15.0f}, false},
    };
    for (const Case& c : cases)
    {
        state().changed = 0;
        EXPECT_EQ(Click(c.down, c.up), c.clicked);
        EXPECT_EQ(state().changed != 0, c.clicked);
        EXPECT_EQ(GetControlIDState().hotControl, 0);
    }
}

TEST_F(GUIControls, ADisabledButtonCannotBeClicked)
{
    Pass(kGUIMouseDown, Vector2f(20.0f, 15.0f), [&] {
        // The button is disabled inside the pass, after the frame state has begun. The press hits
        // it but must neither take the hot control nor use up the event.
        state().enabled = 0;
        DoButton(state(), button, content, style);
    });
    EXPECT_EQ(GetControlIDState().hotControl, 0);
    EXPECT_EQ(event().type, int(kGUIMouseDown));
}

TEST_F(GUIControls, AToggleClickedTwiceIsBackAtItsStartChangedEachTime)
{
    bool value = false;
    for (int click = 0; click < 2; ++click)
    {
        state().changed = 0;
        for (int type : {int(kGUIMouseDown), int(kGUIMouseUp)})
            Pass(type, Vector2f(20.0f, 15.0f), [&] {
                // Both passes ask with the same arguments, so that the release can be matched to
                // the control that took the press.
                const int id = state().GetControlID(12345, kGUIFocusPassive, button);
                value = DoToggle(state(), button, value, content, style, id);
            });
        // The value goes from false to true on the first click and back to false on the second.
        EXPECT_EQ(value, click == 0);
        EXPECT_NE(state().changed, 0);
    }
}

TEST_F(GUIControls, LabelsTakeNoIDAndLeaveTheEventAlone)
{
    int withLabel = 0, without = 0;
    Pass(kGUIMouseDown, Vector2f(20.0f, 15.0f), [&] {
        DoLabel(state(), button, content, style);
        withLabel = state().GetControlIDNoRect(7, kGUIFocusPassive);
    });
    EXPECT_EQ(event().type, int(kGUIMouseDown));
    // The same request without the label before it. Equal IDs show that the label took none from
    // the sequence, so adding a label does not shift the controls after it.
    Pass(kGUIMouseDown, Vector2f(20.0f, 15.0f), [&] { without = state().GetControlIDNoRect(7, kGUIFocusPassive); });
    EXPECT_EQ(withLabel, without);
}
