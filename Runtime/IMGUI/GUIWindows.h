#pragma once
// GUI windows: movable, overlapping panels whose contents come from a script
// function. Scripts declare them every layout pass; the window list keeps one
// record per window ID across frames, orders the records by depth, gives
// focus and the front place to the window clicked, hands input to the focused
// window or the window under the mouse, draws back to front on repaint, lets
// a window be dragged and forgets windows the last layout pass left out.
//
// A window keeps its script function, skin and style alive through strong
// handles while it holds them: a weak handle would let the collector take the
// function between the layout pass and the window's run.
//
// Sections: the script side; the window; the window list; the operations.

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- The script side --------------------------------------------------------------------------------
// What the windows ask of the script bindings, installed by them; while
// empty no window function runs and no window draws a style.
struct GUIWindowScriptCalls
{
    // GUI.CallWindowDelegate(function, id, skin, forceRect, width, height, style).
    void (*callWindowDelegate)(ScriptingObjectPtr function, int32_t id, ScriptingObjectPtr skin, bool forceRect,
                               float width, float height, ScriptingObjectPtr style);
    // The native record of a script GUIStyle, or null.
    GUIStyle* (*getNativeStyle)(ScriptingObjectPtr style);
};
// Null empties the record again.
void SetGUIWindowScriptCalls(const GUIWindowScriptCalls* calls);

// A strong handle on a managed object, empty (0) when released.
class GUIScriptHandle
{
public:
    GUIScriptHandle() = default;
    ~GUIScriptHandle() { Release(); }
    GUIScriptHandle(const GUIScriptHandle&) = delete;
    GUIScriptHandle& operator=(const GUIScriptHandle&) = delete;

    // Releases the old handle first; null holds nothing.
    void Take(ScriptingObjectPtr object);
    void Release();
    bool IsHeld() const { return m_Handle != 0; }
    ScriptingObjectPtr Get() const;

private:
    uint32_t m_Handle = 0;
};

// ---- The window -------------------------------------------------------------------------------------
class GUIWindow
{
public:
    // Runs the window: colours, matrix and clip from the record, then the script function.
    void OnGUI(GUIFrameState& state);
    void ReleaseScriptingObjects();

    int32_t id = 0;
    ObjectGUIState objectGUIState;
    Rectf rect;
    int32_t depth = 0;
    GUIContent title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    GUIScriptHandle delegate, skin, style;
    ColorRGBAf color, backgroundColor, contentColor;
    Matrix4x4f matrix;
    bool enabled = true;
};

// ---- The window list --------------------------------------------------------------------------------
class GUIWindowState
{
public:
    GUIWindowState();
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* FindWindowWithID(int32_t id) const;
    GUIWindow* GetFocusedWindow() const { return FindWindowWithID(focusedWindowID); }
    // Sets the GUI matrix of each window in turn; the caller restores it.
    GUIWindow* FindWindowUnderMouse(GUIFrameState& state);
    void SetFocusedWindow(int32_t id) { focusedWindowID = id; }
    void BringWindowToFront(int32_t id);
    void BringWindowToBack(int32_t id);
    // Zeros when no window has the ID.
    Rectf GetWindowRect(int32_t id) const;
    void MoveWindow(int32_t id, const Rectf& rect);
    // By depth, front first; depths renumbered 0..n-1.
    void SortWindows();
    void ReleaseScriptingObjects();

    // Owned, front first after each sort.
    dynamic_array<GUIWindow*> windows;
    int32_t focusedWindowID;
    bool needsSort;
    GUIWindow* currentWindow;
};

// ---- The operations ---------------------------------------------------------------------------------
// Declares a window in the layout pass; returns the rect to use (the dragged one after a drag).
Rectf DoWindow(GUIFrameState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
               const GUIContent& title, ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect);
// Inside a window function: dragging in dragRect (window coordinates) moves the window.
void DragWindow(GUIFrameState& state, const Rectf& dragRect);
// Input goes to the windows before other GUI code; nothing without a window list.
void BeginWindows(GUIFrameState& state, bool clip);
// The windows' layout pass (forgetting undeclared ones) or their drawing.
void EndWindows(GUIFrameState& state);

// The GUI manager's record (GUIWindowHooks), installed by the GUI module.
void InstallGUIWindows();
void UninstallGUIWindows();
