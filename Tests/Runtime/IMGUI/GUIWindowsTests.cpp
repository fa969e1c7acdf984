// GUI windows over a recording script side: the window functions log their
// runs, a counting script host hands out the handles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RecordingGUIBehaviours.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Handles by number; only strong handles are handed out here.
class HandleCountingHost : public NullScriptingHost
{
public:
    // Numbers count up from 1 and are not reused, so 0 resolves to null, as does a handle that was
    // freed.
    uint32_t NewPinnedHandle(ScriptingObjectPtr object) override
    {
        live[next] = object;
        return next++;
    }
    // A weak request gets 0, which has no target, and is counted so a test can assert that none
    // was made.
    uint32_t NewWeakHandle(ScriptingObjectPtr, bool) override
    {
        ++weakHandles;
        return 0;
    }
    ScriptingObjectPtr GetHandleTarget(uint32_t handle) override
    {
        auto found = live.find(handle);
        return found != live.end() ? found->second : nullptr;
    }
    void FreeHandle(uint32_t handle) override { live.erase(handle); }

    std::map<uint32_t, ScriptingObjectPtr> live;
    uint32_t next = 1;
    int weakHandles = 0;
};

// A window's function is named by its address: the fake objects are tags.
ScriptingObjectPtr Tag(int n)
{
    // Tag(1) is 0x1010 and Tag(20) is 0x1140. The addresses are only compared, so nothing may
    // dereference them.
    return reinterpret_cast<ScriptingObjectPtr>(static_cast<intptr_t>(0x1000 + n * 16));
}

// What the window functions did and what they are to do: one log line per run, and optional bodies
// by window ID.
struct WindowRuns
{
    std::vector<std::string> log;
    std::map<int, std::function<void(GUIFrameState&)>> bodies;
};
// The script calls capture nothing, so they reach the running test's record through this pointer.
// It is set only between SetUp and TearDown.
WindowRuns* gRuns = nullptr;

const GUIWindowScriptCalls kRecordingCalls = {
    [](ScriptingObjectPtr function, int32_t id, ScriptingObjectPtr, bool, float, float, ScriptingObjectPtr) {
        GUIFrameState& state = GetGUIState();
        // A line is the window ID, a colon and the event type, as in "2:7" for window 2 on a
        // repaint. A function other than the window's own tag adds "!", which makes Runs skip the
        // line and exact log comparisons fail.
        gRuns->log.push_back(std::to_string(id) + ":" + std::to_string(state.GetEvent().type) +
                             (function == Tag(id) ? "" : "!"));
        auto body = gRuns->bodies.find(id);
        if (body != gRuns->bodies.end())
            body->second(state);
    },
    [](ScriptingObjectPtr) -> GUIStyle* { return nullptr; },
};

class GUIWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetScriptingHost(&host);
        InstallGUIWindows();
        gRuns = &runs;
        SetGUIWindowScriptCalls(&kRecordingCalls);
    }
    void TearDown() override
    {
        // The list is deleted while the counting host is still installed, so a handle a window
        // might still hold can be given back. The pointer is then cleared because the GUI state
        // outlives this call.
        delete state().windowState;
        state().windowState = nullptr;
        SetGUIWindowScriptCalls(nullptr);
        gRuns = nullptr;
        // The hot control is not part of the fixture, so a test that leaves one set would pass it
        // on to the next.
        GetControlIDState().hotControl = 0;
        SetScriptingHost(nullptr);
    }
    GUIFrameState& state() { return gui.state(); }
    NativeGUIEvent& event() { return state().GetEvent(); }

    // One event as the GUI manager runs it: a layout pass declaring the
    // windows, then the event itself through the windows.
    void Send(int type, Vector2f mouse = Vector2f(0.0f, 0.0f))
    {
        // The layout pass gets the same event object and may change its position, so the mouse is
        // set again before the second pass. That pass declares nothing: the windows it runs are
        // those the layout left in the list. Since rects is filled during layout only, a move made
        // by the event shows up there after the next Send.
        event().mousePosition = mouse;
        event().type = kGUILayout;
        Pass([&] {
            for (const auto& w : declared)
                rects[w.first] = DoWindow(state(), w.first, w.second, Tag(w.first), GUIContent(), nullptr,
                                          nullptr, false);
        });
        event().mousePosition = mouse;
        event().type = type;
        Pass([] {});
    }
    // Windows have to be declared in the body, between BeginWindows and EndWindows. The matrix is
    // set after BeginWindows, in the first clip frame, and EndWindows gets a second clip frame of
    // its own. Each BeginOnGUI needs its EndOnGUI in this order to keep the clip stack balanced.
    template <class Body>
    void Pass(Body body)
    {
        BeginWindows(state(), true);
        state().clipState.BeginOnGUI(event());
        state().BeginOnGUI(script);
        state().clipState.SetMatrix(event(), guiMatrix);
        body();
        state().EndOnGUI();
        state().clipState.EndOnGUI(event());
        state().clipState.BeginOnGUI(event());
        EndWindows(state());
        state().clipState.EndOnGUI(event());
    }
    // Gives the IDs that ran for one event type, in running order. Type 7 turns "2:7" into "2";
    // the colon in the suffix keeps a type such as 17 from matching.
    std::vector<std::string> Runs(int type)
    {
        std::vector<std::string> out;
        const std::string suffix = ":" + std::to_string(type);
        for (const std::string& line : runs.log)
            if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(line.substr(0, line.size() - suffix.size()));
        return out;
    }
    // Needs a window list to exist, so tests call it after their first Send.
    GUIWindowState& list() { return *state().windowState; }

    HandleCountingHost host;
    RecordingGUIScope gui;
    ObjectGUIState script;
    WindowRuns runs;
    Matrix4x4f guiMatrix;
    // The two overlap from 50 to 100 on both axes: (10, 10) hits only window 1, (140, 140) only
    // window 2, and (75, 75) both.
    std::map<int, Rectf> declared = {{1, Rectf(0.0f, 0.0f, 100.0f, 100.0f)}, {2, Rectf(50.0f, 50.0f, 100.0f, 100.0f)}};
    std::map<int, Rectf> rects;
};
} // namespace

TEST_F(GUIWindows, AClickBringsAWindowToTheFrontAndFocusesIt)
{
    Send(kGUIRepaint);
    // Both new at depth -1: declaration order, so 1 is in front and drawn last.
    EXPECT_EQ(Runs(kGUIRepaint), (std::vector<std::string>{"2", "1"}));
    // A click where only window 2 lies.
    Send(kGUIMouseDown, Vector2f(140.0f, 140.0f));
    EXPECT_EQ(list().focusedWindowID, 2);
    EXPECT_EQ(Runs(kGUIMouseDown), (std::vector<std::string>{"2"}));
    // Runs searches the whole log, so the first repaint has to go before the new order can be
    // read.
    runs.log.clear();
    Send(kGUIRepaint);
    EXPECT_EQ(Runs(kGUIRepaint), (std::vector<std::string>{"1", "2"}));
    // The list is sorted front first, the reverse of the drawing order.
    EXPECT_EQ(list().windows[0]->id, 2);
    EXPECT_EQ(list().windows[0]->depth, 0);
    // The overlap now goes to window 2; a click outside every window focuses none.
    Send(kGUIMouseDown, Vector2f(75.0f, 75.0f));
    EXPECT_EQ(list().focusedWindowID, 2);
    Send(kGUIMouseDown, Vector2f(400.0f, 400.0f));
    EXPECT_EQ(list().focusedWindowID, -1);
}

TEST_F(GUIWindows, AnUndeclaredWindowIsDeletedAndItsFocusCleared)
{
    Send(kGUIMouseDown, Vector2f(10.0f, 10.0f));
    ASSERT_EQ(list().focusedWindowID, 1);
    // The next layout pass no longer declares window 1, which is what removes it from the list.
    declared.erase(1);
    Send(kGUIRepaint);
    EXPECT_EQ(list().windows.size(), 1u);
    EXPECT_EQ(list().FindWindowWithID(1), nullptr);
    EXPECT_EQ(list().focusedWindowID, -1);
    // An ID without a window gives an empty rectangle.
    EXPECT_EQ(list().GetWindowRect(1).width, 0.0f);
}

TEST_F(GUIWindows, AMouseUpOutsideReachesTheFocusedWindowWhileItsControlIsHot)
{
    runs.bodies[1] = [](GUIFrameState& s) {
        // The ID is asked for on every event, not just the press, so that the control numbering
        // stays the same between passes.
        const int32_t id = s.GetControlIDNoRect(7, kGUIFocusPassive);
        if (s.GetEvent().type == kGUIMouseDown)
            GetControlIDState().hotControl = id;
    };
    Send(kGUIMouseDown, Vector2f(10.0f, 10.0f));
    // Without a hot control the mouse up below would go to window 2 and test the other case.
    ASSERT_NE(GetControlIDState().hotControl, 0);
    Send(kGUIMouseUp, Vector2f(140.0f, 140.0f));
    EXPECT_EQ(Runs(kGUIMouseUp), (std::vector<std::string>{"1"}));
    // Without a hot control the window under the mouse gets it.
    GetControlIDState().hotControl = 0;
    runs.log.clear();
    Send(kGUIMouseUp, Vector2f(140.0f, 140.0f));
    EXPECT_EQ(Runs(kGUIMouseUp), (std::vector<std::string>{"2"}));
}

TEST_F(GUIWindows, ADragUnderAScaledMatrixKeepsTheGrabPoint)
{
    declared = {{1, Rectf(10.0f, 20.0f, 100.0f, 50.0f)}};
    guiMatrix.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    runs.bodies[1] = [](GUIFrameState& s) { DragWindow(s, Rectf(0.0f, 0.0f, 100.0f, 20.0f)); };
    // Screen (40, 50) is GUI (20, 25), 10 right and 5 down inside the window.
    Send(kGUIMouseDown, Vector2f(40.0f, 50.0f));
    ASSERT_NE(GetControlIDState().hotControl, 0);
    // Screen (140, 90) is GUI (70, 45); less the grab offset of (10, 5) the window's corner lands
    // on (60, 40).
    Send(kGUIMouseDrag, Vector2f(140.0f, 90.0f));
    // The grab point (GUI (70, 45)) stays 10 right and 5 down inside.
    EXPECT_FLOAT_EQ(rects[1].x, 10.0f);
    // This layout still declares (10, 20), but DoWindow answers with the dragged rectangle.
    Send(kGUIRepaint);
    EXPECT_FLOAT_EQ(rects[1].x, 60.0f);
    EXPECT_FLOAT_EQ(rects[1].y, 40.0f);
    EXPECT_FLOAT_EQ(rects[1].width, 100.0f);
    EXPECT_FLOAT_EQ(rects[1].height, 50.0f);
    Send(kGUIMouseUp, Vector2f(140.0f, 90.0f));
    EXPECT_EQ(GetControlIDState().hotControl, 0);
}

TEST_F(GUIWindows, DragWindowOutsideAWindowFunctionOnlyLogs)
{
    LogCapture log;
    DragWindow(state(), Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    Send(kGUIRepaint);
    // Called again after windows have run, to show that no window is left as the current one once
    // the passes end.
    DragWindow(state(), Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_EQ(log.Count("Dragwindow can only be called within a window callback"), 2);
    EXPECT_EQ(GetControlIDState().hotControl, 0);
}

TEST_F(GUIWindows, WindowsHoldStrongHandlesOnlyUntilTheEventEnds)
{
    bool functionAliveInRun = false;
    // Runs in both passes, so the value checked is that of the repaint. The local is captured by
    // reference, so no pass may run once this test has returned.
    runs.bodies[1] = [&](GUIFrameState&) { functionAliveInRun = host.live.size() >= 2; };
    // The passes are driven by hand here, since Send would not let the handles be counted between
    // the layout and the event.
    event().type = kGUILayout;
    Pass([&] { DoWindow(state(), 1, Rectf(0, 0, 10, 10), Tag(1), GUIContent(), Tag(20), Tag(30), false); });
    // One handle each for the function, Tag(20) and Tag(30).
    EXPECT_EQ(host.live.size(), 3u);
    EXPECT_EQ(host.weakHandles, 0);
    event().type = kGUIRepaint;
    Pass([] {});
    EXPECT_TRUE(functionAliveInRun);
    EXPECT_EQ(runs.log, (std::vector<std::string>{"1:8", "1:7"}));
    EXPECT_TRUE(host.live.empty());
    // Released windows are not run again until the next layout pass takes the handles.
    event().type = kGUIRepaint;
    Pass([] {});
    EXPECT_EQ(runs.log.size(), 2u);
}

TEST_F(GUIWindows, OrderingAndMovingByID)
{
    Send(kGUIRepaint);
    // Moving to the back or front takes effect in the list only once it is sorted.
    list().BringWindowToBack(1);
    list().SortWindows();
    EXPECT_EQ(list().windows[1]->id, 1);
    list().BringWindowToFront(1);
    list().SortWindows();
    EXPECT_EQ(list().windows[0]->id, 1);
    // An unknown ID changes nothing; focus on it leaves every window unfocused for input.
    list().MoveWindow(99, Rectf(1, 1, 1, 1));
    list().SetFocusedWindow(99);
    EXPECT_EQ(list().GetFocusedWindow(), nullptr);
    list().MoveWindow(2, Rectf(5, 6, 7, 8));
    Send(kGUIRepaint);
    EXPECT_FLOAT_EQ(rects[2].x, 5.0f);
    Send(kGUIRepaint);
    // A move by ID lasts for one layout. Send keeps declaring the original rectangle, so x is back
    // at 50.
    EXPECT_FLOAT_EQ(rects[2].x, 50.0f);
}

TEST_F(GUIWindows, TheGUIManagersPassesRunTheDeclaredWindows)
{
    LogCapture log;
    // Hides the fixture's member of the same name; here the manager runs the passes instead of
    // Pass.
    RecordingGUIBehaviour script("Script", 1);
    script.body = [](GUIFrameState& s) {
        DoWindow(s, 5, Rectf(10.0f, 10.0f, 50.0f, 50.0f), Tag(5), GUIContent(), nullptr, nullptr, false);
    };
    gui.Add(script);
    gui.manager().Repaint();
    // The manager puts a layout (8) before the repaint (7), and likewise before the mouse down (0)
    // below.
    EXPECT_EQ(runs.log, (std::vector<std::string>{"5:8", "5:7"}));
    runs.log.clear();
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown, 20.0f, 20.0f));
    gui.manager().SendQueuedEvents();
    EXPECT_EQ(runs.log, (std::vector<std::string>{"5:8", "5:0"}));
    ASSERT_NE(gui.manager().GetSavedKeyboardState().windowState, nullptr);
    EXPECT_EQ(gui.manager().GetSavedKeyboardState().windowState->focusedWindowID, 5);
    // Every handle is let go once the event is over; the clip stack stayed balanced.
    EXPECT_TRUE(host.live.empty());
    EXPECT_EQ(log.Count("GUI Error"), 0);
}
