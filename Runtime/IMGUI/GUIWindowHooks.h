#pragma once
// What the event dispatch and the frame state ask of the GUI windows (the
// window list, its layout and drawing pass, the focused window). The windows
// fill the record when they start; while it is empty there is no window list:
// the window passes do nothing and no window has focus.

class GUIWindowState;
class ObjectGUIState;
struct NativeGUIEvent;

struct GUIWindowHooks
{
    // With clip handling on; on input it hands the event to the focused
    // window or the window under the mouse.
    void (*beginWindows)(NativeGUIEvent& event);
    // The windows' layout pass, or their drawing.
    void (*endWindows)(NativeGUIEvent& event);
    // The focused window's own control list, or null.
    ObjectGUIState* (*getFocusedWindowState)(GUIWindowState& windows);
    void (*setFocusedWindow)(GUIWindowState& windows, int windowID);
    // The ID of the window whose function is running, or -1.
    int (*currentWindowID)();
    // Lets go of the script objects the windows held for this event.
    void (*releaseScriptingObjects)(GUIWindowState& windows);
    void (*destroyWindowState)(GUIWindowState* windows);
};

// Null empties the record again. Main thread only.
void SetGUIWindowHooks(const GUIWindowHooks* hooks);
// Every member is null while the record is empty.
const GUIWindowHooks& GetGUIWindowHooks();
