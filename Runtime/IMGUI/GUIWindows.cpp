// Sections: the script side; the window; the window list; the operations;
// the GUI manager's record.

#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIWindowHooks.h"
#include "Runtime/Utilities/HookRecordSlot.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Read afresh on each window run; OnGUI tests each pointer before calling it, so an empty record
// is allowed.
HookRecordSlot<GUIWindowScriptCalls> gScriptCalls;

// One drag at a time, process-wide.
struct GUIWindowDrag
{
    // Absolute mouse position minus the window's transformed corner, taken at mouse down. With an
    // identity matrix, a press at (120, 60) on a window at (100, 50) stores (20, 10).
    Vector2f offset = Vector2f(0.0f, 0.0f);
    // The size at mouse down, reused for each drag event so that dragging moves the window and
    // does not resize it.
    Vector2f startSize = Vector2f(0.0f, 0.0f);
} gDrag;

const Vector2f kNoOffset(0.0f, 0.0f);

// What a window pass changes and puts back: the matrix, colours and GUI.enabled.
struct SavedGUIColours
{
    explicit SavedGUIColours(const GUIFrameState& state)
        : matrix(state.clipState.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }
    void Restore(GUIFrameState& state) const
    {
        state.clipState.SetMatrix(state.GetEvent(), matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }
    Matrix4x4f matrix;
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
};

// The left and top edges count as inside, the right and bottom ones do not: with x 10 and width
// 20, 10 is inside and 30 is outside. Two windows that share an edge therefore never both claim a
// point, and an empty rect contains nothing.
bool InsideRect(const Rectf& r, const Vector2f& m)
{
    return r.x <= m.x && m.x < r.x + r.width && r.y <= m.y && m.y < r.y + r.height;
}

// A matrix that cannot be inverted yields identity, so a drag then works on the untransformed
// position.
Matrix4x4f Inverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4_Full(matrix.GetPtr(), inverse.GetPtr()))
        inverse.SetIdentity();
    return inverse;
}

// Skips a null window, so callers can pass a lookup result directly. It also skips a window whose
// handles were released, until DoWindow gives it a function again.
void RunWindow(GUIFrameState& state, GUIWindow* window)
{
    if (window != nullptr && window->delegate.IsHeld())
        window->OnGUI(state);
}
} // namespace

// ---- The script side --------------------------------------------------------------------------------
void SetGUIWindowScriptCalls(const GUIWindowScriptCalls* calls)
{
    gScriptCalls.Set(calls);
}

void GUIScriptHandle::Take(ScriptingObjectPtr object)
{
    // Must come before the new handle is stored, or the old one would be overwritten and never
    // freed.
    Release();
    if (object != nullptr)
        m_Handle = GetScriptingHost().NewPinnedHandle(object);
}

void GUIScriptHandle::Release()
{
    if (m_Handle != 0)
        GetScriptingHost().FreeHandle(m_Handle);
    m_Handle = 0;
}

ScriptingObjectPtr GUIScriptHandle::Get() const
{
    return m_Handle != 0 ? GetScriptingHost().GetHandleTarget(m_Handle) : nullptr;
}

// ---- The window -------------------------------------------------------------------------------------
void GUIWindow::OnGUI(GUIFrameState& state)
{
    // The look recorded by DoWindow is loaded into the frame state, the frame is drawn, and then
    // clip and control list are swapped in around the script call and undone in reverse order.
    // Colours, matrix and enabled are not put back here: BeginWindows and EndWindows do that with
    // SavedGUIColours.
    NativeGUIEvent& event = state.GetEvent();
    GUIWindowState& list = *state.windowState;
    state.color = color;
    state.backgroundColor = backgroundColor;
    state.contentColor = contentColor;
    state.enabled = enabled ? 1 : 0;
    state.clipState.SetMatrix(event, matrix);
    // Set only while this window runs; DragWindow and CurrentWindowID find the running window
    // through it.
    list.currentWindow = this;

    const bool repaint = event.type == kGUIRepaint;
    const bool mouseInside = InsideRect(rect, event.mousePosition);
    if (repaint && mouseInside)
        state.mouseUsed = 1;

    const bool focused = list.focusedWindowID == id;
    const int32_t savedFocusShown = state.keyboardFocusShown;
    // The frame shows focus only if focus was already being shown and this window holds it. The
    // contents below go by the window's focus alone, and the saved value returns at the end.
    state.keyboardFocusShown = (savedFocusShown != 0 && focused) ? 1 : 0;

    const GUIWindowScriptCalls& script = gScriptCalls.Get();
    if (repaint && script.getNativeStyle != nullptr)
        if (const GUIStyle* native = script.getNativeStyle(style.Get()))
            native->Draw(state, rect, title, mouseInside, false, focused, false);

    // The style is drawn before this push because rect is in the surrounding coordinates; from
    // here on the contents are clipped to the window.
    state.clipState.Push(event, rect, kNoOffset, kNoOffset, false);
    // The caller's control list is kept so that it can be put back after this window's own list
    // has been used.
    ObjectGUIState* savedObjectState = state.objectGUIState;
    state.BeginOnGUI(objectGUIState);
    state.keyboardFocusShown = focused ? 1 : 0;

    if (script.callWindowDelegate != nullptr)
        script.callWindowDelegate(delegate.Get(), id, skin.Get(), forceRect, rect.width, rect.height, style.Get());

    state.EndOnGUI();
    state.objectGUIState = savedObjectState;
    state.clipState.Pop(event);
    list.currentWindow = nullptr;
    state.keyboardFocusShown = savedFocusShown;
}

void GUIWindow::ReleaseScriptingObjects()
{
    delegate.Release();
    skin.Release();
    style.Release();
}

// ---- The window list --------------------------------------------------------------------------------
GUIWindowState::GUIWindowState() : windows(kMemDynamicArray), focusedWindowID(-1), needsSort(false), currentWindow(nullptr)
{
}

GUIWindowState::~GUIWindowState()
{
    // Deleting a window also releases its script handles, through the GUIScriptHandle destructors.
    for (GUIWindow* window : windows)
        delete window;
}

GUIWindow* GUIWindowState::FindWindowWithID(int32_t id) const
{
    for (GUIWindow* window : windows)
        if (window->id == id)
            return window;
    return nullptr;
}

GUIWindow* GUIWindowState::FindWindowUnderMouse(GUIFrameState& state)
{
    NativeGUIEvent& event = state.GetEvent();
    // The list is front first after a sort, so the first hit is the topmost window. The mouse
    // position is read after the window's matrix is set, to test it in the coordinates the rect
    // was declared in.
    for (GUIWindow* window : windows)
    {
        state.clipState.SetMatrix(event, window->matrix);
        if (InsideRect(window->rect, event.mousePosition))
            return window;
    }
    return nullptr;
}

void GUIWindowState::BringWindowToFront(int32_t id)
{
    GUIWindow* window = FindWindowWithID(id);
    if (window == nullptr)
        return;
    // Starting at 0 keeps the new depth at -1 or less. With depths 0, 1, 2 the chosen window gets
    // -1; a second call before the sort gives its window -2, which puts it ahead of the first.
    int32_t smallest = 0;
    for (const GUIWindow* other : windows)
        smallest = std::min(smallest, other->depth);
    window->depth = smallest - 1;
    needsSort = true;
}

void GUIWindowState::BringWindowToBack(int32_t id)
{
    GUIWindow* window = FindWindowWithID(id);
    if (window == nullptr)
        return;
    // With depths 0, 1, 2, sending the first window back gives it 3, and the next sort renumbers
    // it to 2.
    int32_t largest = window->depth;
    for (const GUIWindow* other : windows)
        largest = std::max(largest, other->depth);
    window->depth = largest + 1;
    needsSort = true;
}

Rectf GUIWindowState::GetWindowRect(int32_t id) const
{
    const GUIWindow* window = FindWindowWithID(id);
    return window != nullptr ? window->rect : Rectf();
}

void GUIWindowState::MoveWindow(int32_t id, const Rectf& rect)
{
    GUIWindow* window = FindWindowWithID(id);
    if (window == nullptr)
        return;
    const Rectf& r = window->rect;
    // An unchanged rect leaves the moved flag alone, because that flag makes the next DoWindow
    // ignore the rect the script passes.
    if (r.x != rect.x || r.y != rect.y || r.width != rect.width || r.height != rect.height)
    {
        window->rect = rect;
        window->moved = true;
    }
}

void GUIWindowState::SortWindows()
{
    // The sort is stable so that equal depths keep their list order: of two new windows, both at
    // -1, the one declared first ends up in front.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    // Renumbering from 0 keeps -1 free as a depth ahead of all sorted windows, which DoWindow and
    // the mouse-down case rely on.
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->depth = static_cast<int32_t>(i);
    needsSort = false;
}

void GUIWindowState::ReleaseScriptingObjects()
{
    for (GUIWindow* window : windows)
        window->ReleaseScriptingObjects();
}

// ---- The operations ---------------------------------------------------------------------------------
Rectf DoWindow(GUIFrameState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
               const GUIContent& title, ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect)
{
    // The list comes into being with the first declared window; until then BeginWindows and
    // EndWindows return at once.
    if (state.windowState == nullptr)
        state.windowState = new GUIWindowState();
    GUIWindowState& list = *state.windowState;
    GUIWindow* window = list.FindWindowWithID(id);
    if (window == nullptr)
    {
        window = new GUIWindow();
        window->id = id;
        // Ahead of the sorted depths 0..n-1, so a new window opens in front.
        window->depth = -1;
        list.windows.push_back(window);
        list.needsSort = true;
    }
    // After a move the script's rect is ignored for one call and the moved rect is returned
    // instead. If the script passes x 10 but the window was dragged to x 30, this call returns 30;
    // a script that passes 10 again next time puts the window back.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;

    window->title = title;
    window->style.Take(style);
    window->delegate.Take(function);
    window->skin.Take(skin);
    // BeginWindows clears this mark at layout and EndWindows deletes the windows still without it,
    // so declaring the window in between is what keeps it.
    window->used = true;
    // The function runs later than this call, so the GUI state at the declaration is recorded here
    // for OnGUI to load.
    window->enabled = state.enabled != 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clipState.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void DragWindow(GUIFrameState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.windowState != nullptr ? state.windowState->currentWindow : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    NativeGUIEvent& event = state.GetEvent();
    // Requested on each call whatever the event type, so that the sequence of control IDs does not
    // vary between events.
    const int32_t id = state.GetControlIDNoRect(0, kGUIFocusNative);
    int32_t& hot = GetControlIDState().hotControl;
    // The absolute position is used because one relative to the window would shift as the window
    // follows the mouse.
    const Vector2f absolute = state.clipState.GetAbsoluteMousePosition();
    switch (GetGUIEventTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
        if (InsideRect(dragRect, event.mousePosition))
        {
            hot = id;
            event.type = kGUIUsed;
            gDrag.offset = absolute - TransformGUIPoint(window->matrix, Vector2f(window->rect.x, window->rect.y));
            gDrag.startSize = Vector2f(window->rect.width, window->rect.height);
        }
        break;
    case kGUIMouseDrag:
        if (hot == id)
        {
            // The offset is taken off in absolute space and the result brought back into the
            // window's declared space. With identity, an offset of (20, 10) and the mouse at (150,
            // 80) put the corner at (130, 70).
            const Vector2f p = TransformGUIPoint(Inverse(window->matrix), absolute - gDrag.offset);
            window->rect = Rectf(p.x, p.y, gDrag.startSize.x, gDrag.startSize.y);
            // Keeps the next DoWindow from overwriting the dragged position with the script's
            // rect.
            window->moved = true;
            event.type = kGUIUsed;
        }
        break;
    case kGUIMouseUp:
        if (hot == id)
        {
            hot = 0;
            event.type = kGUIUsed;
        }
        break;
    default:
        break;
    }
}

void BeginWindows(GUIFrameState& state, bool clip)
{
    if (state.windowState == nullptr)
        return;
    GUIWindowState& list = *state.windowState;
    NativeGUIEvent& event = state.GetEvent();
    const SavedGUIColours saved(state);
    if (clip)
        state.clipState.BeginOnGUI(event);
    // The hit tests below take the first match, so the list must be in front-first order before
    // they run.
    if (list.needsSort)
        list.SortWindows();

    switch (event.type)
    {
    case kGUIMouseDown:
    case kGUIDeltaEvent:
    {
        if (event.type == kGUIDeltaEvent)
            list.FindWindowUnderMouse(state);
        // Cleared before the search, so a press outside all windows leaves none focused.
        list.focusedWindowID = -1;
        GUIWindow* window = list.FindWindowUnderMouse(state);
        if (window != nullptr)
        {
            // Sorting right away turns this into depth 0: with depths 0, 1, 2, a click on the last
            // window makes it 0 and the others 1 and 2.
            window->depth = -1;
            list.focusedWindowID = window->id;
            list.SortWindows();
        }
        RunWindow(state, window);
        break;
    }
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        // While a control is hot, the event stays with the focused window even if the mouse has
        // left it, so a drag is not lost to another window.
        if (GetControlIDState().hotControl != 0)
            RunWindow(state, list.GetFocusedWindow());
        else
            RunWindow(state, list.FindWindowUnderMouse(state));
        break;
    case 9:
    case 10:
    case 15:
        RunWindow(state, list.FindWindowUnderMouse(state));
        break;
    case kGUIRepaint:
        // Nothing is restored: the next begin rebuilds the clip stack.
        return;
    case kGUILayout:
        for (GUIWindow* window : list.windows)
            window->used = false;
        break;
    default:
        // Other events go to the focused window; without one, the lookup gives null and RunWindow
        // does nothing.
        RunWindow(state, list.GetFocusedWindow());
        break;
    }

    saved.Restore(state);
    if (clip)
        state.clipState.EndOnGUI(event);
}

void EndWindows(GUIFrameState& state)
{
    if (state.windowState == nullptr)
        return;
    GUIWindowState& list = *state.windowState;
    // Read once up front, since a window function may change the event's type while it runs.
    const int32_t type = state.GetEvent().type;
    const SavedGUIColours saved(state);
    if (type == kGUIRepaint)
    {
        // Back to front: a copy, since a window function may declare or drop windows.
        dynamic_array<GUIWindow*> order(list.windows);
        // The list is front first, so walking it from the end draws the front window last, on top.
        // The search compares pointers only, so a window already deleted is not dereferenced.
        for (size_t i = order.size(); i-- > 0;)
            if (std::find(list.windows.begin(), list.windows.end(), order[i]) != list.windows.end())
                RunWindow(state, order[i]);
    }
    else if (type == kGUILayout)
    {
        // Walking backwards keeps the index valid while erasing: removing index 1 of 3 shifts only
        // index 2, which has already been visited.
        for (size_t i = list.windows.size(); i-- > 0;)
        {
            GUIWindow* window = list.windows[i];
            if (window->used)
                continue;
            list.windows.erase(list.windows.begin() + i);
            delete window;
            list.needsSort = true;
        }
        // If the focused window was just forgotten, its ID goes too; otherwise a later window
        // declared with the same ID would take focus unasked.
        if (list.GetFocusedWindow() == nullptr)
            list.focusedWindowID = -1;
        if (list.needsSort)
            list.SortWindows();
        dynamic_array<GUIWindow*> order(list.windows);
        // Layout runs front first, the reverse of repaint, with the same check for windows dropped
        // meanwhile.
        for (GUIWindow* window : order)
            if (std::find(list.windows.begin(), list.windows.end(), window) != list.windows.end())
                RunWindow(state, window);
    }
    saved.Restore(state);
    // After layout the handles are kept, because the event that follows still has to run these
    // functions. After other events they are released, and the windows stay idle until they are
    // declared again.
    if (type != kGUILayout && state.windowState != nullptr)
        state.windowState->ReleaseScriptingObjects();
}

// ---- The GUI manager's record -----------------------------------------------------------------------
namespace
{
void BeginWindowsClipped(NativeGUIEvent&)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        BeginWindows(*state, true);
}

void EndWindowsHook(NativeGUIEvent&)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        EndWindows(*state);
}

ObjectGUIState* FocusedWindowState(GUIWindowState& list)
{
    // The pointer leads into the window record itself, so it is valid only until that window is
    // deleted, which a layout pass can do.
    GUIWindow* window = list.GetFocusedWindow();
    return window != nullptr ? &window->objectGUIState : nullptr;
}

void SetFocusedWindowHook(GUIWindowState& list, int id)
{
    list.SetFocusedWindow(id);
}

int CurrentWindowID()
{
    GUIFrameState* state = GetGUIStatePtr();
    if (state == nullptr || state->windowState == nullptr || state->windowState->currentWindow == nullptr)
        return -1;
    return state->windowState->currentWindow->id;
}

void ReleaseHook(GUIWindowState& list)
{
    list.ReleaseScriptingObjects();
}

void DestroyHook(GUIWindowState* list)
{
    delete list;
}

// Filled by position, so the order here must match the order of the members in GUIWindowHooks.
const GUIWindowHooks kWindowHooks = {&BeginWindowsClipped, &EndWindowsHook, &FocusedWindowState,
                                     &SetFocusedWindowHook, &CurrentWindowID, &ReleaseHook, &DestroyHook};
} // namespace

void InstallGUIWindows()
{
    SetGUIWindowHooks(&kWindowHooks);
}

void UninstallGUIWindows()
{
    SetGUIWindowHooks(nullptr);
}
