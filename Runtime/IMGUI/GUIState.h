#pragma once
// GUIFrameState: what every immediate-mode GUI operation consults while an
// event is dispatched: keyboard focus, the hot control, the control IDs the
// running script has handed out, colours, the enabled flag, the current
// event, the clip stack and the window list. Control-ID lists give every
// control a stable identity from one event to the next.
//
// Sections: control-ID lists; the saved keyboard state; the frame state;
// event-type filters; access.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/NativeGUIEvent.h"
#include "Runtime/IMGUI/TextUtil.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

class GUIWindowState;

// ---- Control-ID lists ------------------------------------------------------------------------
// Focus types: 0 and 2 are not keyboard-focusable, any other value is; 2
// never takes a pending control name.
enum GUIFocusType : int
{
    kGUIFocusPassive = 0,
    kGUIFocusKeyboard = 1,
    kGUIFocusNative = 2,
};

struct GUIControlRecord
{
    int32_t hint;
    int32_t controlID;
    bool focusable;
    // -1 each until stored.
    Rectf rect;
};

// 1 searching for the focused control, 2 focused control seen, 3 next recorded.
enum GUITabState : int32_t
{
    kTabSearching = 1,
    kTabFocusedSeen = 2,
    kTabNextRecorded = 3,
};

class ControlIDList
{
public:
    ControlIDList();

    // Back to the start of a pass (the records stay).
    void ResetTabState();
    // The record of the hint from the current position on, else a new one.
    int32_t GetNext(int32_t hint, bool focusable);
    // The record handed out just before the current position.
    GUIControlRecord& GetLastRecord() { return m_Records[m_Index - 1]; }

    int32_t tabState;
    int32_t firstFocusable;
    int32_t lastFocusable;
    int32_t previousFocusable;
    int32_t nextFocusable;
    bool hasFocusedControl;

    size_t GetRecordCount() const { return m_Records.size(); }

private:
    dynamic_array<GUIControlRecord> m_Records;
    uint32_t m_Index;
};

// One per script behaviour (made on its first OnGUI) and one per window.
class ObjectGUIState
{
public:
    ControlIDList idList;
};

// ---- The saved keyboard state -------------------------------------------------------------------
struct GUINamedControl
{
    int32_t controlID;
    // -1 when the control is not in a window.
    int32_t windowID;
};
using GUINamedControls = std::map<std::string, GUINamedControl>;

// What survives from one event to the next, kept by the GUI manager between events.
struct GUIKeyboardState
{
    int32_t keyboardControl = 0;
    int32_t keyboardFocusShown = 1;
    // Owned.
    GUIWindowState* windowState = nullptr;
    GUINamedControls* namedControls = nullptr;
    // Nothing reads it.
    int32_t unused = -1;

    GUIKeyboardState() = default;
    GUIKeyboardState(const GUIKeyboardState&) = delete;
    GUIKeyboardState& operator=(const GUIKeyboardState&) = delete;
    ~GUIKeyboardState();
};

// ---- The frame state --------------------------------------------------------------------------------
// Shared by the whole process: permanent IDs and the hot control.
struct GUIControlIDState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
};
GUIControlIDState& GetControlIDState();

class GUIFrameState
{
public:
    GUIFrameState();
    ~GUIFrameState();
    GUIFrameState(const GUIFrameState&) = delete;
    GUIFrameState& operator=(const GUIFrameState&) = delete;

    // -- The event.
    // Makes the script side's master event current, then copies the event
    // into the current record.
    void CopyEvent(const NativeGUIEvent& event);
    // Null puts the frame state's own record back.
    void SetEvent(NativeGUIEvent* event);
    NativeGUIEvent& GetEvent() { return *m_Event; }

    // -- Frame and OnGUI bracketing.
    void BeginFrame(GUIKeyboardState& saved);
    void EndFrame(GUIKeyboardState& saved);
    void BeginOnGUI(ObjectGUIState& state);
    void EndOnGUI();

    // -- Control IDs.
    int32_t GetControlID(int32_t hint, int focusType, const Rectf& rect);
    int32_t GetControlIDNoRect(int32_t hint, int focusType);
    int32_t GetPermanentControlID();

    // -- Named controls.
    void SetNameOfNextKeyboardControl(const std::string& name);
    void AddNamedControl(const std::string& name, int32_t controlID, int32_t windowID);
    void FocusKeyboardControl(const std::string& name);
    std::string GetNameOfFocusedControl() const;

    // -- Tooltips (owned copies, freed at the end of the OnGUI that set them).
    void SetMouseTooltip(const UTF16String& text);
    void SetKeyTooltip(const UTF16String& text);
    const UTF16String* GetMouseTooltip() const { return m_MouseTooltip; }
    const UTF16String* GetKeyTooltip() const { return m_KeyboardTooltip; }

    // -- Keyboard navigation (Tab), over the lists in dispatch order.
    static int32_t FindNextKeyboardControl(ObjectGUIState* const* lists, int count, bool forward);
    void CycleKeyboardFocus(ObjectGUIState* const* lists, int count, bool forward);

    int32_t keyboardControl;
    GUINamedControls* namedControls;
    GUIWindowState* windowState;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    int32_t enabled;
    int32_t changed;
    int32_t depth;
    int32_t keyboardFocusShown;
    ObjectGUIState* objectGUIState;
    GUIClipState clipState;
    int32_t mouseUsed;
    int32_t onGUIDepth;
    bool HasPendingControlName() const { return m_NameOfNextControl != nullptr; }

private:
    int32_t GetControlIDCore(int32_t hint, int focusType, const Rectf* rect);
    int32_t GetNextWithFocus(int32_t hint, int focusType);

    std::string* m_NameOfNextControl;
    UTF16String* m_MouseTooltip;
    UTF16String* m_KeyboardTooltip;
    NativeGUIEvent m_OwnEvent;
    NativeGUIEvent* m_Event;
};

// ---- Event-type filters -------------------------------------------------------------------------------
// The type the running code sees, and the type one control sees.
int32_t GetGUIEventType(const GUIFrameState& state, const NativeGUIEvent& event);
int32_t GetGUIEventTypeForControl(const GUIFrameState& state, const NativeGUIEvent& event, int32_t controlID);

// ---- Access ---------------------------------------------------------------------------------------------
// Made and destroyed by the GUI manager; null outside its life.
GUIFrameState& GetGUIState();
GUIFrameState* GetGUIStatePtr();
void CreateGUIState();
void DestroyGUIState();
