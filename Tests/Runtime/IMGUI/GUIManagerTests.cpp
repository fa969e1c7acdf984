// The GUI event queue and its dispatch to OnGUI behaviours: what is queued
// and stamped, the depth order with the windows between, focus kept or
// dropped by a click, Tab navigation, and the script hooks' bracketing.

#include <gtest/gtest.h>

#include <deque>

#include "RecordingGUIBehaviours.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIWindowHooks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
using Lines = std::vector<std::string>;

// Seconds that FakeClock reports. The value carries over between tests because nothing sets it
// back to zero, so a test may rely on differences or on values it has just read, not on a fixed
// start.
double gClock = 0.0;
// A free function over a global, because the clock is installed as a plain function pointer and
// cannot carry state of its own.
double FakeClock()
{
    return gClock;
}

class GUIManagerTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test, so each test has its own scope. Behaviours
    // declared in a test body, or in a derived fixture, are destroyed before this member.
    RecordingGUIScope gui;
};

// ---- The queue ------------------------------------------------------------------------------------
TEST_F(GUIManagerTest, MouseMoveThenRepaintDispatchesOnlyTheRepaintAtTheMovesPosition)
{
    // Log entries read as name, colon, event type: 0 is mouse-down, 4 key-down, 5 key-up, 7
    // repaint and 8 layout.
    RecordingGUIBehaviour a("A");
    Vector2f seen;
    a.body = [&](GUIFrameState& state) { seen = state.GetEvent().mousePosition; };
    gui.Add(a);

    // A move is not put in the queue. It only updates the last event, and Repaint takes its mouse
    // position from there, so the count stays 0 and sending calls no OnGUI.
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseMove, 120.0f, 45.0f));
    EXPECT_EQ(gui.manager().GetQueuedEventCount(), 0u);
    gui.manager().SendQueuedEvents();
    EXPECT_TRUE(GUICallLog().empty());

    gui.manager().Repaint();
    // GUICallLog leaves out the layout pass that precedes the repaint. Tests that need the type 8
    // entries compare GUIFullCallLog instead.
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:7", "A:7", "windows.end:7"}));
    EXPECT_EQ(seen, Vector2f(120.0f, 45.0f));
}

// The ignore event carries another position, (9, 9), so the last checks would catch both a changed
// type and a changed position.
TEST_F(GUIManagerTest, IgnoreEventsAreDroppedAndLeaveTheLastEventAlone)
{
    gui.manager().QueueEvent(MakeGUIEvent(kGUIKeyUp, 3.0f, 4.0f));
    gui.manager().QueueEvent(MakeGUIEvent(kGUIIgnore, 9.0f, 9.0f));
    EXPECT_EQ(gui.manager().GetQueuedEventCount(), 1u);
    EXPECT_EQ(gui.manager().GetLastEvent().type, kGUIKeyUp);
    EXPECT_EQ(gui.manager().GetLastEvent().mousePosition, Vector2f(3.0f, 4.0f));
}

// The clock advances before every event, stamped or not, so a wrong stamp always shows as a
// difference. When gClock starts at 0 the expected times are 1.5 and 3.0 for down and up, still
// 3.0 for move and drag, then 7.5 from the key-down to the end.
TEST_F(GUIManagerTest, OnlyMouseDownMouseUpAndKeyDownStampTheInputTime)
{
    InstallFunctionClock(&FakeClock);
    struct Case
    {
        int type;
        bool stamps;
    };
    // The first case has to be one that stamps: expected starts at 0 and is only right for a
    // non-stamping event once a stamp has been made in this test.
    const Case cases[] = {{kGUIMouseDown, true}, {kGUIMouseUp, true}, {kGUIMouseMove, false},
                          {kGUIMouseDrag, false}, {kGUIKeyDown, true}, {kGUIKeyUp, false},
                          {kGUIDeltaEvent, false}, {kGUIIgnore, false}};
    float expected = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Multiples of 1.5 are exact as float, which allows the plain equality below after the
        // narrowing from double.
        gClock += 1.5;
        gui.manager().QueueEvent(MakeGUIEvent(c.type));
        if (c.stamps)
            expected = static_cast<float>(gClock);
        EXPECT_EQ(gui.manager().GetLastInputEventTime(), expected);
    }
    // Takes the fake clock out again, so that later tests do not read a time that stands still.
    InstallFunctionClock(nullptr);
}

// SendQueuedEvents must go on until the queue is empty rather than handle only the events present
// at its start.
TEST_F(GUIManagerTest, AnEventQueuedWhileSendingIsSentInTheSameCall)
{
    RecordingGUIBehaviour a("A");
    a.body = [&](GUIFrameState& state) {
        // The type check lets the body queue exactly one key-down. The body also runs for the
        // layout pass and for the key-down itself, and queueing there would add further events,
        // the latter without end.
        if (state.GetEvent().type == kGUIMouseDown)
            gui.manager().QueueEvent(MakeKeyDown('x'));
    };
    gui.Add(a);
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
    gui.manager().SendQueuedEvents();
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:0", "A:0", "windows.end:0", "windows.begin:4", "A:4", "windows.end:4"}));
    EXPECT_EQ(gui.manager().GetQueuedEventCount(), 0u);
}

// Buttons 0 to 31 have a bit; others (a negative number too) are queued untracked.
TEST_F(GUIManagerTest, TheButtonMaskTracksOnlyButtonsZeroTo31)
{
    struct Case
    {
        int button;
        uint32_t maskWhileHeld;
    };
    // A bit is 1 shifted by the button: 3 gives 8, and 31 gives 0x80000000. Shifting by 32 or by a
    // negative count is undefined in C++, so the range must be tested first. Reducing the number
    // to five bits would not do either: 32 would set bit 0, while -1 and -33 would set bit 31.
    const Case cases[] = {{0, 1u}, {3, 8u}, {31, 0x80000000u}, {32, 0u}, {-1, 0u}, {-33, 0u}, {1000, 0u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        NativeGUIEvent down = MakeGUIEvent(kGUIMouseDown);
        down.button = c.button;
        gui.manager().QueueEvent(down);
        EXPECT_EQ(gui.manager().GetMouseButtonMask(), c.maskWhileHeld);
        // The release clears the bit before the next case, so each case starts from an empty mask.
        NativeGUIEvent up = MakeGUIEvent(kGUIMouseUp);
        up.button = c.button;
        gui.manager().QueueEvent(up);
        EXPECT_EQ(gui.manager().GetMouseButtonMask(), 0u);
    }
    // Seven cases with a press and a release each. The untracked buttons count too, since only the
    // mask leaves them out.
    EXPECT_EQ(gui.manager().GetQueuedEventCount(), 14u);
}

TEST_F(GUIManagerTest, WithoutOnGUIBehavioursADispatchOnlyClearsMouseUsed)
{
    // Any non-zero value serves. With a behaviour listed, the unused mouse-down below would clear
    // the focus to 0; with none, the dispatch ends before that step and before the windows' hooks,
    // so 17 stays and even the full log is empty.
    gui.manager().GetSavedKeyboardState().keyboardControl = 17;
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
    gui.manager().SendQueuedEvents();
    gui.manager().Repaint();
    EXPECT_TRUE(GUIFullCallLog().empty());
    EXPECT_FALSE(gui.manager().GetMouseUsed());
    EXPECT_EQ(gui.manager().GetSavedKeyboardState().keyboardControl, 17);
}

// Without the script host's callbacks (its module not installed) the listed
// behaviours still take part, but none has an OnGUI that runs or uses an event.
TEST_F(GUIManagerTest, WithoutTheScriptGUICallbacksNoOnGUIRunsAndNoEventIsUsed)
{
    RecordingGUIBehaviour a("A");
    // Were the OnGUI to run, it would use the mouse-down and set the mouse-used flag, so the last
    // check also proves that it did not run.
    a.usesInput = true;
    gui.Add(a);
    SetScriptGUICallbacks(nullptr);
    EXPECT_FALSE(IsScriptGUICallbacksInstalled());
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown, 5.0f, 5.0f));
    gui.manager().SendQueuedEvents();
    gui.manager().Repaint();
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:0", "windows.end:0", "windows.begin:7", "windows.end:7"}));
    EXPECT_FALSE(gui.manager().GetMouseUsed());
}

// A text field sets the flag while it is drawn with focus; one that lost
// focus leaves it clear after the next repaint, and input events leave it alone.
TEST_F(GUIManagerTest, TheTextFieldInputFlagIsClearedBeforeEveryRepaintPass)
{
    NullApplicationShell shell;
    SetApplicationShell(&shell);
    bool focused = true;
    bool seenInRepaint = true;
    RecordingGUIBehaviour field("Field");
    field.body = [&](GUIFrameState& state) {
        // With focus the body has already set the flag in the layout pass of this same Repaint.
        // Reading false here therefore shows that the clearing happens between the layout pass and
        // the repaint pass, not just once at the start.
        if (state.GetEvent().type == kGUIRepaint)
            seenInRepaint = shell.TextFieldHasInput();
        if (focused)
            shell.SetTextFieldInput(true);
    };
    gui.Add(field);
    // Set by hand so that the first repaint has something to clear.
    shell.SetTextFieldInput(true);
    gui.manager().Repaint();
    EXPECT_FALSE(seenInRepaint);
    EXPECT_TRUE(shell.TextFieldHasInput());

    // From here the body no longer sets the flag, so the true seen after the mouse-down is the old
    // value, and the next repaint clears it for good.
    focused = false;
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
    gui.manager().SendQueuedEvents();
    EXPECT_TRUE(shell.TextFieldHasInput());
    gui.manager().Repaint();
    EXPECT_FALSE(shell.TextFieldHasInput());
    // The shell is a local, so the global pointer to it must be dropped before it goes out of
    // scope.
    SetApplicationShell(nullptr);
}

// ---- Order --------------------------------------------------------------------------------------------
TEST_F(GUIManagerTest, OfTwoAtEqualDepthTheFirstAddedDrawsLastAndTakesInputFirst)
{
    // Repaint walks back to front and input front to back, so the behaviour drawn last, on top, is
    // the first to get the click. With A added before B, A is the one in front.
    RecordingGUIBehaviour a("A");
    RecordingGUIBehaviour b("B");
    gui.Add(a);
    gui.Add(b);

    gui.manager().Repaint();
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:7", "B:7", "A:7", "windows.end:7"}));

    GUICallLog().clear();
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
    gui.manager().SendQueuedEvents();
    // On input the windows' end comes right after the first behaviour, while on repaint it follows
    // both.
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:0", "A:0", "windows.end:0", "B:0"}));
}

TEST_F(GUIManagerTest, ReAddingABehaviourMovesItToTheEnd)
{
    RecordingGUIBehaviour a("A");
    RecordingGUIBehaviour b("B");
    gui.Add(a);
    gui.Add(b);
    // The list goes from A, B to B, A without a second entry for A. Repaint walks equal depths in
    // reverse, hence A is now drawn first.
    gui.Add(a);
    gui.manager().Repaint();
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:7", "A:7", "B:7", "windows.end:7"}));
}

// A behaviour taken off the list by another's OnGUI (as destroying it does)
// is reached neither by the rest of that layout pass nor by the event's pass
// after it, in either list order.
TEST_F(GUIManagerTest, ABehaviourRemovedDuringTheLayoutPassIsNotCalledAgainThatEvent)
{
    // With the remover first, the victim is taken off before the layout walk reaches it and is
    // never called. With the remover second, the victim has had its layout call (V:8) but must be
    // missing from the repaint pass, although it was gathered for it.
    for (const bool removerFirst : {true, false})
    {
        SCOPED_TRACE(removerFirst ? "remover first" : "remover second");
        RecordingGUIBehaviour remover("R");
        RecordingGUIBehaviour victim("V");
        remover.body = [&](GUIFrameState& state) {
            // Acts only in the layout pass, and only while the victim is still listed, so the
            // removal happens once.
            if (state.GetEvent().type == kGUILayout && victim.node.IsInList())
                gui.manager().RemoveGUIScript(victim.node);
        };
        gui.Add(removerFirst ? remover : victim);
        gui.Add(removerFirst ? victim : remover);
        GUIFullCallLog().clear();
        gui.manager().Repaint();
        const Lines expected = removerFirst ? Lines{"windows.begin:8", "R:8", "windows.end:8", "windows.begin:7",
                                                    "R:7", "windows.end:7"}
                                            : Lines{"windows.begin:8", "V:8", "R:8", "windows.end:8",
                                                    "windows.begin:7", "R:7", "windows.end:7"};
        EXPECT_EQ(GUIFullCallLog(), expected);
        // The victim is already off the list. Taking off the remover as well leaves the list empty
        // for the next round, which builds two new behaviours.
        remover.node.RemoveFromList();
    }
}

TEST_F(GUIManagerTest, WindowsRunBetweenDepthZeroAndOne)
{
    // Back is added before Front, so the repaint order below comes from the depth alone: depth 1
    // is drawn behind the windows and depth 0 over them.
    RecordingGUIBehaviour front("Front", 0);
    RecordingGUIBehaviour back("Back", 1);
    gui.Add(back);
    gui.Add(front);

    // The layout pass gathers in list order and runs the windows' layout after.
    gui.manager().Repaint();
    EXPECT_EQ(GUIFullCallLog(), (Lines{"windows.begin:8", "Back:8", "Front:8", "windows.end:8", "windows.begin:7",
                                       "Back:7", "windows.end:7", "Front:7"}));

    GUICallLog().clear();
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
    gui.manager().SendQueuedEvents();
    EXPECT_EQ(GUICallLog(), (Lines{"Front:0", "windows.begin:0", "Back:0", "windows.end:0"}));
}

// Front lies before the windows on input, so its use of the event keeps it from the windows as
// well as from Back, and no window entry appears in the log.
TEST_F(GUIManagerTest, AUsedEventStopsTheInputWalk)
{
    RecordingGUIBehaviour front("Front", 0);
    RecordingGUIBehaviour back("Back", 1);
    front.usesInput = true;
    gui.Add(back);
    gui.Add(front);
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
    gui.manager().SendQueuedEvents();
    EXPECT_EQ(GUICallLog(), (Lines{"Front:0"}));
    EXPECT_TRUE(gui.manager().GetMouseUsed());
    // A repaint starts over: nothing on it takes the mouse.
    gui.manager().Repaint();
    EXPECT_FALSE(gui.manager().GetMouseUsed());
}

TEST_F(GUIManagerTest, ABehaviourWithoutLayoutGetsTheEventAtOnceWithoutALayoutPass)
{
    RecordingGUIBehaviour plain("Plain");
    // This one needs no layout event, so it gets the repaint while the others are still being
    // gathered. That puts Plain:7 ahead of the whole layout pass and not in depth order with
    // LaidOut.
    plain.usesLayout = false;
    RecordingGUIBehaviour laidOut("LaidOut");
    gui.Add(plain);
    gui.Add(laidOut);
    gui.manager().Repaint();
    EXPECT_EQ(GUIFullCallLog(), (Lines{"Plain:7", "windows.begin:8", "LaidOut:8", "windows.end:8",
                                       "windows.begin:7", "LaidOut:7", "windows.end:7"}));
}

TEST_F(GUIManagerTest, AMouseDownNothingUsesClearsKeyboardFocusAndAUsedOneKeepsIt)
{
    RecordingGUIBehaviour a("A");
    gui.Add(a);
    for (bool used : {false, true})
    {
        SCOPED_TRACE(used);
        a.usesInput = used;
        // Set again in each round, since the unused click of the first round leaves 0 behind.
        gui.manager().GetSavedKeyboardState().keyboardControl = 42;
        gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown));
        gui.manager().SendQueuedEvents();
        EXPECT_EQ(gui.manager().GetSavedKeyboardState().keyboardControl, used ? 42 : 0);
    }
}

// The frame state's event leaves every OnGUI in screen coordinates, and the
// hooks keep the OnGUI depth balanced.
TEST_F(GUIManagerTest, EveryOnGUIIsBracketedByTheClipStackAndTheFrameState)
{
    RecordingGUIBehaviour a("A");
    int depthInside = 0;
    a.body = [&](GUIFrameState& state) {
        // The hook has raised the depth to 1 by the time the body runs, and it must be back at 0
        // after the dispatch.
        depthInside = state.onGUIDepth;
        // The clip's origin is subtracted from the mouse position: (15, 25) less (10, 20) gives
        // (5, 5). The Pop has to match this Push, or the event would keep the offset and the
        // screen position checked at the end would be wrong.
        state.clipState.Push(state.GetEvent(), Rectf(10.0f, 20.0f, 100.0f, 100.0f), Vector2f(), Vector2f(), false);
        EXPECT_EQ(state.GetEvent().mousePosition, Vector2f(5.0f, 5.0f));
        state.clipState.Pop(state.GetEvent());
    };
    gui.Add(a);
    gui.manager().QueueEvent(MakeGUIEvent(kGUIMouseDown, 15.0f, 25.0f));
    gui.manager().SendQueuedEvents();
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(gui.state().onGUIDepth, 0);
    EXPECT_EQ(gui.state().objectGUIState, nullptr);
    EXPECT_EQ(gui.state().GetEvent().mousePosition, Vector2f(15.0f, 25.0f));
}

// ---- Tab navigation --------------------------------------------------------------------------------------
class GUITabTest : public GUIManagerTest
{
protected:
    // Each behaviour hands out two keyboard-focusable controls and one passive one.
    void Give(RecordingGUIBehaviour& behaviour, std::vector<int>& ids)
    {
        // The vector is captured by reference and written anew on every pass, so it must outlive
        // the dispatches. The passive control sits between the two others to show that Tab passes
        // over it.
        behaviour.body = [&ids](GUIFrameState& state) {
            const int first = state.GetControlIDNoRect(100, kGUIFocusKeyboard);
            state.GetControlIDNoRect(101, kGUIFocusPassive);
            const int second = state.GetControlIDNoRect(102, kGUIFocusKeyboard);
            ids = {first, second};
        };
    }
    // Sends one Tab press through the queue and returns the focus from the saved keyboard state,
    // where the dispatch leaves its result.
    int Tab(int modifiers)
    {
        gui.manager().QueueEvent(MakeKeyDown(9, modifiers));
        gui.manager().SendQueuedEvents();
        return gui.manager().GetSavedKeyboardState().keyboardControl;
    }

    RecordingGUIBehaviour a{"A"};
    RecordingGUIBehaviour b{"B"};
    std::vector<int> idsA;
    std::vector<int> idsB;
};

TEST_F(GUITabTest, TabWrapsToTheFirstAndShiftTabBackToTheLast)
{
    Give(a, idsA);
    Give(b, idsB);
    gui.Add(a);
    gui.Add(b);
    // The IDs exist only after an OnGUI has run, so this pass has to come before the test picks
    // one to focus.
    gui.manager().Repaint();
    ASSERT_EQ(idsA.size(), 2u);

    // The Tab order is A's first and second control, then B's. From B's second, Tab wraps to A's
    // first and goes on to A's second and B's first. Shift-Tab walks back over A's second and
    // first and wraps to B's second.
    gui.manager().GetSavedKeyboardState().keyboardControl = idsB[1];
    EXPECT_EQ(Tab(0), idsA[0]);
    EXPECT_EQ(Tab(0), idsA[1]);
    EXPECT_EQ(Tab(0), idsB[0]);
    EXPECT_EQ(Tab(kGUIModifierShift), idsA[1]);
    EXPECT_EQ(Tab(kGUIModifierShift), idsA[0]);
    EXPECT_EQ(Tab(kGUIModifierShift), idsB[1]);
    // Key code 25 tabs as 9 does.
    gui.manager().QueueEvent(MakeKeyDown(25));
    gui.manager().SendQueuedEvents();
    EXPECT_EQ(gui.manager().GetSavedKeyboardState().keyboardControl, idsA[0]);
}

TEST_F(GUITabTest, WithNothingFocusableTheFocusBecomesZero)
{
    // A native-focus control is no target for Tab, so the search finds nothing. The old focus, 7,
    // must then be dropped rather than kept, in both directions.
    a.body = [](GUIFrameState& state) { state.GetControlIDNoRect(5, kGUIFocusNative); };
    gui.Add(a);
    gui.manager().GetSavedKeyboardState().keyboardControl = 7;
    EXPECT_EQ(Tab(0), 0);
    gui.manager().GetSavedKeyboardState().keyboardControl = 7;
    EXPECT_EQ(Tab(kGUIModifierShift), 0);
}

TEST_F(GUITabTest, AUsedTabMovesNothing)
{
    Give(a, idsA);
    // Without this the Tab would move the focus on to A's second control.
    a.usesInput = true;
    gui.Add(a);
    gui.manager().Repaint();
    gui.manager().GetSavedKeyboardState().keyboardControl = idsA[0];
    EXPECT_EQ(Tab(0), idsA[0]);
}

// Once the node pool and the reused arrays are warm, a dispatch (layout pass,
// depth list, windows, focus) touches no heap.
TEST_F(GUIManagerTest, AWarmDispatchAllocatesNothing)
{
    // The call log stores strings, whose allocations would be counted as the dispatch's own.
    SetGUICallLogging(false);
    // A deque does not move its elements when it grows at the end. The manager's list links nodes
    // inside the behaviours, so their addresses must stay the same after Add.
    std::deque<RecordingGUIBehaviour> behaviours;
    for (int i = 0; i < 10; ++i)
    {
        // Depths 0, 1 and 2 put behaviours on both sides of the windows, and equal depths occur as
        // well.
        behaviours.emplace_back("B", i % 3);
        behaviours.back().body = [](GUIFrameState& state) { state.GetControlIDNoRect(1, kGUIFocusKeyboard); };
        gui.Add(behaviours.back());
    }
    const NativeGUIEvent down = MakeGUIEvent(kGUIMouseDown, 5.0f, 5.0f);
    const NativeGUIEvent tab = MakeKeyDown(9);
    // Lets the pool and the arrays grow to the size this load needs, with the same three
    // dispatches that are measured below.
    for (int warm = 0; warm < 2; ++warm)
    {
        gui.manager().DoGUIEvent(down, true);
        gui.manager().DoGUIEvent(tab, true);
        gui.manager().Repaint();
    }
    // Read after the warm-up, so only the 60 dispatches of the next loop count. They call
    // DoGUIEvent directly, which leaves the queue's storage out of the measurement.
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (int i = 0; i < 20; ++i)
    {
        gui.manager().DoGUIEvent(down, true);
        gui.manager().DoGUIEvent(tab, true);
        gui.manager().Repaint();
    }
    EXPECT_EQ(GetMemoryManager().GetHeapAllocationCallCount(), before);
}

// With a focused window only its own controls are searched, and the windows
// let go of their script objects after every dispatch.
struct WindowLog
{
    ObjectGUIState focusedWindow;
    // Starts at -2, which is neither 0, the value for no focus, nor -1, the ID given on a used
    // event, so an uncalled hook can be told apart.
    int focusedID = -2;
    int releases = 0;
};
// The hooks are plain function pointers and can capture nothing, so they reach the running test's
// log through this pointer. It must be set before the hooks are installed.
WindowLog* gWindows = nullptr;
// Only a non-null value to show that there are windows. No object lies at this address, so a hook
// must not read the state it is handed; those below leave the parameter unnamed.
GUIWindowState* const kWindowList = reinterpret_cast<GUIWindowState*>(0x100);

// The entries are matched by position, so their order must follow the members of GUIWindowHooks.
// The fifth supplies the ID, 3, that the fourth receives when a named control focuses its window.
const GUIWindowHooks kFocusedWindow = {
    nullptr,
    nullptr,
    [](GUIWindowState&) { return &gWindows->focusedWindow; },
    [](GUIWindowState&, int id) { gWindows->focusedID = id; },
    []() { return 3; },
    [](GUIWindowState&) { ++gWindows->releases; },
    nullptr,
};

TEST_F(GUITabTest, WithAFocusedWindowTabSearchesOnlyThatWindow)
{
    WindowLog windows;
    gWindows = &windows;
    SetGUIWindowHooks(&kFocusedWindow);
    Give(a, idsA);
    gui.Add(a);
    gui.manager().GetSavedKeyboardState().windowState = kWindowList;
    gui.manager().Repaint();
    // One release for the whole Repaint, although it makes both a layout and a repaint pass.
    EXPECT_EQ(windows.releases, 1);

    // The window's list as its last keyboard pass left it: two controls, the first focused.
    windows.focusedWindow.idList.firstFocusable = 900;
    windows.focusedWindow.idList.nextFocusable = 901;
    windows.focusedWindow.idList.hasFocusedControl = true;
    // Focus sits on A's first control on purpose: a search of the behaviours would answer with A's
    // second, so 901 can only come from the window's list.
    gui.manager().GetSavedKeyboardState().keyboardControl = idsA[0];
    EXPECT_EQ(Tab(0), 901);
    EXPECT_EQ(windows.releases, 2);

    // A control named inside the window focuses that window.
    a.body = [](GUIFrameState& state) {
        state.SetNameOfNextKeyboardControl("inWindow");
        state.GetControlIDNoRect(100, kGUIFocusKeyboard);
        state.FocusKeyboardControl("inWindow");
    };
    gui.manager().Repaint();
    EXPECT_EQ(windows.focusedID, 3);

    // The hooks are removed before gWindows is cleared, because they dereference it. All three
    // must be undone here, since the log is a local.
    gui.manager().GetSavedKeyboardState().windowState = nullptr;
    SetGUIWindowHooks(nullptr);
    gWindows = nullptr;
}

// ---- The module --------------------------------------------------------------------------------------------
TEST_F(GUIManagerTest, ThePlayerLoopHooksSendTheQueueAndRepaint)
{
    // Goes through the registered player loop hooks instead of calling the manager. The key-up
    // must be sent by the first hook alone, and the repaint made by the second.
    RecordingGUIBehaviour a("A");
    gui.Add(a);
    gui.manager().QueueEvent(MakeGUIEvent(kGUIKeyUp));
    RunPlayerLoopHook(kHookGUIDispatchInput);
    RunPlayerLoopHook(kHookGUIRepaint);
    EXPECT_EQ(GUICallLog(), (Lines{"windows.begin:5", "A:5", "windows.end:5", "windows.begin:7", "A:7", "windows.end:7"}));
}
}
