// Sections: control-ID lists; the saved keyboard state; the frame state
// (event, bracketing, control IDs, named controls, tooltips, keyboard
// navigation); event-type filters; access.

#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIWindowHooks.h"

namespace
{
const Rectf kNoRect(-1.0f, -1.0f, -1.0f, -1.0f);
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

bool IsFocusable(int focusType)
{
    return focusType != kGUIFocusPassive && focusType != kGUIFocusNative;
}

void DestroyWindowState(GUIWindowState*& windows)
{
    if (windows != nullptr)
        if (auto destroy = GetGUIWindowHooks().destroyWindowState)
            destroy(windows);
    // Cleared through the reference, so the owner doesn't keep a pointer to a destroyed state.
    windows = nullptr;
}

template <class T>
void DeleteOwned(T*& pointer)
{
    // Deleting null does nothing, and the pointer is nulled afterwards, so repeated calls on the
    // same member are harmless.
    delete pointer;
    pointer = nullptr;
}
}

// ---- Control-ID lists --------------------------------------------------------------------------------
ControlIDList::ControlIDList() : m_Records(kMemDynamicArray), m_Index(0)
{
    ResetTabState();
}

void ControlIDList::ResetTabState()
{
    tabState = kTabSearching;
    // -1 means none recorded; IDs from the shared counter start at 1, so they don't collide with
    // it.
    firstFocusable = lastFocusable = previousFocusable = nextFocusable = -1;
    hasFocusedControl = false;
    m_Index = 0;
}

int32_t ControlIDList::GetNext(int32_t hint, bool focusable)
{
    // The search only goes forward. With hints 10, 20 and 30 stored, a pass asking for 10 and 30
    // skips 20 but leaves it in place, so a later pass asking for all three gets the same IDs. A
    // hint asked for after its record was passed gets a new record.
    for (size_t i = m_Index; i < m_Records.size(); ++i)
    {
        if (m_Records[i].hint != hint)
            continue;
        // Records skipped on the way stay for a later pass.
        m_Index = static_cast<uint32_t>(i + 1);
        if (m_Records[i].controlID != 0)
            return m_Records[i].controlID;
        break;
    }
    // A new control goes in where it was asked for, not at the end: the
    // controls after it then still find their records and keep their IDs.
    const int32_t id = GetControlIDState().nextControlID++;
    const GUIControlRecord record = {hint, id, focusable, kNoRect};
    // With hints 10 and 30 stored and 10 just handed out, asking for 20 yields 10, 20, 30, and the
    // position moves past 20 so that 30 is still found next.
    m_Records.insert(m_Records.begin() + m_Index, &record, &record + 1);
    ++m_Index;
    return id;
}

// ---- The saved keyboard state ---------------------------------------------------------------------------
GUIKeyboardState::~GUIKeyboardState()
{
    // Frees what the last EndFrame handed back. During an event both pointers are null here,
    // because the frame state holds them.
    DeleteOwned(namedControls);
    DestroyWindowState(windowState);
}

GUIControlIDState& GetControlIDState()
{
    static GUIControlIDState state;
    return state;
}

// ---- The frame state ----------------------------------------------------------------------------------------
GUIFrameState::GUIFrameState()
    : keyboardControl(0), namedControls(nullptr), windowState(nullptr), color(kWhite), backgroundColor(kWhite),
      contentColor(kWhite), enabled(1), changed(0), depth(0), keyboardFocusShown(1), objectGUIState(nullptr),
      mouseUsed(0), onGUIDepth(0), m_NameOfNextControl(nullptr), m_MouseTooltip(nullptr),
      m_KeyboardTooltip(nullptr), m_Event(&m_OwnEvent)
{
}

GUIFrameState::~GUIFrameState()
{
    DeleteOwned(m_NameOfNextControl);
    DeleteOwned(m_MouseTooltip);
    DeleteOwned(m_KeyboardTooltip);
    DeleteOwned(namedControls);
    DestroyWindowState(windowState);
}

// -- The event.
void GUIFrameState::CopyEvent(const NativeGUIEvent& event)
{
    GetScriptingHost().MakeMasterGUIEventCurrent();
    *m_Event = event;
}

void GUIFrameState::SetEvent(NativeGUIEvent* event)
{
    // The record is borrowed, not copied, so it must stay alive until another one is set.
    m_Event = event != nullptr ? event : &m_OwnEvent;
}

// -- Frame and OnGUI bracketing.
void GUIFrameState::BeginFrame(GUIKeyboardState& saved)
{
    keyboardControl = saved.keyboardControl;
    keyboardFocusShown = saved.keyboardFocusShown;
    // Ownership of the window list and the named controls moves in for the event.
    namedControls = saved.namedControls;
    // Nulled at once so that only one of the two objects owns the pointer; otherwise both
    // destructors would free it.
    saved.namedControls = nullptr;
    windowState = saved.windowState;
    saved.windowState = nullptr;
}

void GUIFrameState::EndFrame(GUIKeyboardState& saved)
{
    saved.keyboardControl = keyboardControl;
    saved.keyboardFocusShown = keyboardFocusShown;
    // Overwrites the saved pointers without freeing them, so this has to be paired with
    // BeginFrame, which left them null.
    saved.namedControls = namedControls;
    saved.windowState = windowState;
    namedControls = nullptr;
    windowState = nullptr;
}

void GUIFrameState::BeginOnGUI(ObjectGUIState& state)
{
    // Borrowed until EndOnGUI; control IDs asked for in between come from this object's list.
    objectGUIState = &state;
    // Tint, enabled and changed flags start afresh, so what one script sets doesn't leak into the
    // next.
    color = backgroundColor = contentColor = kWhite;
    enabled = 1;
    changed = 0;
    // An OnGUI that never sets GUI.depth sorts at 1.
    depth = 1;
    // Rewinds the list, so a script that asks for its controls in the same order gets the same IDs
    // as in the pass before.
    state.idList.ResetTabState();
    ++onGUIDepth;
}

void GUIFrameState::EndOnGUI()
{
    // A name that no control picked up is dropped here, or it would attach to the first control of
    // the next script.
    DeleteOwned(m_NameOfNextControl);
    DeleteOwned(m_MouseTooltip);
    DeleteOwned(m_KeyboardTooltip);
    // From now until the next BeginOnGUI, control ID requests get permanent IDs.
    objectGUIState = nullptr;
    --onGUIDepth;
}

// -- Control IDs.
int32_t GUIFrameState::GetControlID(int32_t hint, int focusType, const Rectf& rect)
{
    return GetControlIDCore(hint, focusType, &rect);
}

int32_t GUIFrameState::GetControlIDNoRect(int32_t hint, int focusType)
{
    return GetControlIDCore(hint, focusType, nullptr);
}

int32_t GUIFrameState::GetPermanentControlID()
{
    // Takes a fresh number on each call and records nothing, so the caller has to keep it.
    return GetControlIDState().nextControlID++;
}

int32_t GUIFrameState::GetNextWithFocus(int32_t hint, int focusType)
{
    const int32_t type = m_Event->type;
    // A used event gets no ID, and the list position doesn't move.
    if (type == kGUIUsed)
        return -1;
    ControlIDList& list = objectGUIState->idList;
    const bool focusable = IsFocusable(focusType);
    const int32_t id = list.GetNext(hint, focusable);
    // Only an enabled, focusable control during a key-down takes part in the Tab bookkeeping; the
    // rest just need their ID.
    if (!(type == kGUIKeyDown && enabled && focusable))
        return id;
    // With controls 4, 5 and 6 and focus on 5: 4 becomes first and previous, 5 marks the focus as
    // seen, 6 becomes next and last. If 4 had the focus, previous would stay -1.
    switch (list.tabState)
    {
    case kTabFocusedSeen:
        list.nextFocusable = id;
        list.tabState = kTabNextRecorded;
        break;
    case kTabSearching:
        if (list.firstFocusable == -1)
            list.firstFocusable = id;
        if (id == keyboardControl)
        {
            list.tabState = kTabFocusedSeen;
            list.hasFocusedControl = true;
        }
        else
            list.previousFocusable = id;
        break;
    default:
        break;
    }
    // Updated in every state, so at the end of the pass it names the last focusable control;
    // moving backwards into this list lands there.
    list.lastFocusable = id;
    return id;
}

int32_t GUIFrameState::GetControlIDCore(int32_t hint, int focusType, const Rectf* rect)
{
    // Outside an OnGUI there is no list to match against, so the ID is new each time. A pending
    // name is left waiting.
    if (objectGUIState == nullptr)
        return GetPermanentControlID();
    const int32_t id = GetNextWithFocus(hint, focusType);
    const int32_t type = m_Event->type;
    // A used event must be excluded: no record was handed out for it, so the last record would be
    // another control's, or none at the start of a pass. Layout is skipped too, so stored
    // rectangles come from other event types.
    if (rect != nullptr && type != kGUILayout && type != kGUIUsed && IsFocusable(focusType))
        objectGUIState->idList.GetLastRecord().rect = *rect;
    // The first control that isn't native takes the pending name, and it is then cleared so that
    // later controls don't get it as well.
    if (focusType != kGUIFocusNative && m_NameOfNextControl != nullptr)
    {
        auto currentWindow = GetGUIWindowHooks().currentWindowID;
        AddNamedControl(*m_NameOfNextControl, id, currentWindow != nullptr ? currentWindow() : -1);
        DeleteOwned(m_NameOfNextControl);
    }
    return id;
}

// -- Named controls.
void GUIFrameState::SetNameOfNextKeyboardControl(const std::string& name)
{
    // Naming twice before a control appears keeps only the second name.
    DeleteOwned(m_NameOfNextControl);
    m_NameOfNextControl = new std::string(name);
}

void GUIFrameState::AddNamedControl(const std::string& name, int32_t controlID, int32_t windowID)
{
    // The map is made on first use. Adding a name again overwrites its entry, so the latest
    // control with that name wins.
    if (namedControls == nullptr)
        namedControls = new GUINamedControls();
    (*namedControls)[name] = {controlID, windowID};
}

void GUIFrameState::FocusKeyboardControl(const std::string& name)
{
    // These defaults stand when the name is unknown: focus is cleared and the window hook is told
    // -1, meaning no window.
    int32_t window = -1;
    keyboardControl = 0;
    if (namedControls != nullptr)
    {
        const auto found = namedControls->find(name);
        if (found != namedControls->end())
        {
            keyboardControl = found->second.controlID;
            window = found->second.windowID;
        }
    }
    if (windowState != nullptr)
        if (auto focus = GetGUIWindowHooks().setFocusedWindow)
            focus(*windowState, window);
}

std::string GUIFrameState::GetNameOfFocusedControl() const
{
    // A linear walk in name order; if several names share the focused ID, the alphabetically first
    // is returned, and with no match the result is empty.
    if (namedControls != nullptr)
        for (const auto& named : *namedControls)
            if (named.second.controlID == keyboardControl)
                return named.first;
    return std::string();
}

// -- Tooltips.
void GUIFrameState::SetMouseTooltip(const UTF16String& text)
{
    DeleteOwned(m_MouseTooltip);
    m_MouseTooltip = new UTF16String(text);
}

void GUIFrameState::SetKeyTooltip(const UTF16String& text)
{
    DeleteOwned(m_KeyboardTooltip);
    m_KeyboardTooltip = new UTF16String(text);
}

// -- Keyboard navigation.
int32_t GUIFrameState::FindNextKeyboardControl(ObjectGUIState* const* lists, int count, bool forward)
{
    // Zero means no control, so a caller that stores the result drops the focus.
    if (count <= 0)
        return 0;
    int focused = -1;
    // The first list that saw the focused control in its last pass wins.
    for (int i = 0; i < count && focused < 0; ++i)
        if (lists[i]->idList.hasFocusedControl)
            focused = i;
    if (forward)
    {
        if (focused >= 0 && lists[focused]->idList.nextFocusable != -1)
            return lists[focused]->idList.nextFocusable;
        // Tries the lists after the focused one, wraps round, and ends with that list itself. With
        // three lists and focus in list 1 the order is 2, 0, 1, so a single list wraps to its own
        // first control.
        const int start = focused >= 0 ? (focused + 1) % count : 0;
        for (int step = 0; step < count; ++step)
        {
            const int32_t id = lists[(start + step) % count]->idList.firstFocusable;
            if (id != -1)
                return id;
        }
        return 0;
    }
    if (focused >= 0 && lists[focused]->idList.previousFocusable != -1)
        return lists[focused]->idList.previousFocusable;
    // Backwards from just before the focused list, ending at it (or from the
    // last list, ending at the first).
    const int start = focused >= 0 ? focused - 1 + count : count - 1;
    for (int step = 0; step < count; ++step)
    {
        const int32_t id = lists[(start - step) % count]->idList.lastFocusable;
        if (id != -1)
            return id;
    }
    return 0;
}

void GUIFrameState::CycleKeyboardFocus(ObjectGUIState* const* lists, int count, bool forward)
{
    // When no list has a focusable control this stores 0, so the focus is cleared, not kept.
    keyboardControl = FindNextKeyboardControl(lists, count, forward);
}

// ---- Event-type filters ------------------------------------------------------------------------------------------
int32_t GetGUIEventType(const GUIFrameState& state, const NativeGUIEvent& event)
{
    const int32_t type = event.type;
    // A disabled GUI still has to lay out and draw; other types are hidden from it as ignore.
    if (!state.enabled)
        return type == kGUIRepaint || type == kGUILayout || type == kGUIUsed ? type : int32_t(kGUIIgnore);
    const bool routedByMouse = type == kGUIMouseDown || type == kGUIMouseUp || type == 9 || type == 10;
    if (routedByMouse && !state.clipState.IsMouseInsideClip())
        return kGUIIgnore;
    return type;
}

int32_t GetGUIEventTypeForControl(const GUIFrameState& state, const NativeGUIEvent& event, int32_t controlID)
{
    const int32_t hot = GetControlIDState().hotControl;
    // No control has captured the mouse, so the general filter applies to each of them alike.
    if (hot == 0)
        return GetGUIEventType(state, event);
    const int32_t type = event.type;
    const bool inside = state.clipState.IsMouseInsideClip();
    // Depends on the mouse types being consecutive values from down to drag. The hot control gets
    // them even outside the clip, so a drag that began inside can finish elsewhere; other controls
    // need the pointer inside.
    if (type >= kGUIMouseDown && type <= kGUIMouseDrag)
    {
        if (!state.enabled)
            return kGUIIgnore;
        return inside || controlID == hot ? type : int32_t(kGUIIgnore);
    }
    if (type == kGUIKeyDown || type == kGUIKeyUp || type == kGUIDeltaEvent)
    {
        if (!state.enabled)
            return kGUIIgnore;
        // The focused control also passes, wherever the pointer is, so typing isn't cut off while
        // another control is hot.
        return inside || controlID == hot || controlID == state.keyboardControl ? type : int32_t(kGUIIgnore);
    }
    // The remaining types, repaint and layout among them, pass unchanged here, even when the GUI
    // is disabled.
    return type;
}

// ---- Access ----------------------------------------------------------------------------------------------------------
namespace
{
GUIFrameState* gGUIState = nullptr;
}

GUIFrameState& GetGUIState()
{
    // Not checked for null; callers that may run outside the GUI's life should use GetGUIStatePtr.
    return *gGUIState;
}

GUIFrameState* GetGUIStatePtr()
{
    return gGUIState;
}

void CreateGUIState()
{
    // Keeps an existing state, so a repeated call doesn't lose it.
    if (gGUIState == nullptr)
        gGUIState = new GUIFrameState();
}

void DestroyGUIState()
{
    delete gGUIState;
    // Nulled so that GetGUIStatePtr reports the absence and a later CreateGUIState makes a new
    // one.
    gGUIState = nullptr;
}
