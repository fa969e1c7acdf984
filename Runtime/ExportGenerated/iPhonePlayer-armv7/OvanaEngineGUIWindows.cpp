// The internal calls of the script class GUI's windows and focus, and the
// record through which the native window list runs script window functions
// and reads script styles. Without a frame state nothing is declared.
//
// Sections: the window list's script side; declaring and dragging; focus;
// the table.

#include <cstdint>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// CallWindowDelegate uses this position to find its script method in the manager's common classes,
// so the two must change together.
const CommonScriptingPosition kCallWindowDelegate = CommonScriptingPosition(74);

// ---- The window list's script side ----------------------------------------------------------------
void CallWindowDelegate(ScriptingObjectPtr function, int32_t id, ScriptingObjectPtr skin, bool forceRect, float width,
                        float height, ScriptingObjectPtr style)
{
    // The method is looked up on every call. A missing manager, an unfilled position or a null
    // window function ends the call quietly, and that window's script part is skipped.
    MonoManager* manager = GetMonoManagerPtr();
    const MethodHandle* method = manager != nullptr ? manager->GetCommonClasses().Method(kCallWindowDelegate) : nullptr;
    if (method == nullptr || function == nullptr)
        return;
    // The flag is widened to a full 32-bit 0 or 1, so a callee reading four bytes through its
    // address does not pick up whatever lies next to a one-byte bool.
    int32_t forceArgument = forceRect ? 1 : 0;
    // The order must match the script method's parameters. Script objects go in as they are, while
    // plain values go in as addresses of locals, which stay valid until the invoke returns.
    void* arguments[7] = {function, &id, skin, &forceArgument, &width, &height, style};
    MonoException* exception = nullptr;
    ScriptingMethodInvoke(*method, nullptr, arguments, &exception);
    // A script exception stops here and is logged, so the native window list that made the call
    // carries on as after a normal return.
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), 0, "");
}

// The pointer is read out of the script object's native field and only borrowed: nothing here
// keeps the script style alive.
GUIStyle* NativeStyle(ScriptingObjectPtr style)
{
    return style != nullptr ? static_cast<GUIStyle*>(GetNativePointerField(reinterpret_cast<MonoObject*>(style)))
                            : nullptr;
}

const GUIWindowScriptCalls kWindowScriptCalls = {&CallWindowDelegate, &NativeStyle};

// ---- Declaring and dragging ------------------------------------------------------------------------
void GUI_INTERNAL_CALL_DoWindow(int32_t id, const Rectf* clientRect, MonoObject* function, MonoObject* title,
                                MonoObject* style, MonoObject* skin, uint32_t forceRect, Rectf* result)
{
    // The result is written on both paths. Without a frame state the script gets its own rectangle
    // back unchanged.
    GUIFrameState* state = GetGUIStatePtr();
    if (state == nullptr)
    {
        *result = *clientRect;
        return;
    }
    *result = DoWindow(*state, id, *clientRect, reinterpret_cast<ScriptingObjectPtr>(function),
                       MonoGUIContentToTempNative(title), reinterpret_cast<ScriptingObjectPtr>(style),
                       reinterpret_cast<ScriptingObjectPtr>(skin), ScriptingBooleanWordToBool(forceRect));
}

void GUI_INTERNAL_CALL_DragWindow(const Rectf* position)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        DragWindow(*state, *position);
}

void GUI_Internal_BeginWindows()
{
    // Begin and end each test the frame state for themselves and neither records that the other
    // ran, so pairing them is up to the script side.
    if (GUIFrameState* state = GetGUIStatePtr())
        BeginWindows(*state, false);
}

void GUI_Internal_EndWindows()
{
    if (GUIFrameState* state = GetGUIStatePtr())
        EndWindows(*state);
}

// ---- Focus -------------------------------------------------------------------------------------------
GUIWindowState* WindowList()
{
    // A missing frame state and a frame state without a window list both come back as null, so the
    // focus and ordering calls below need a single test.
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? state->windowState : nullptr;
}

void GUI_FocusWindow(int32_t id)
{
    if (GUIWindowState* list = WindowList())
        list->SetFocusedWindow(id);
}

void GUI_UnfocusWindow()
{
    // Having no focused window is expressed as the id -1, so a script calling FocusWindow(-1) gets
    // the same effect.
    if (GUIWindowState* list = WindowList())
        list->SetFocusedWindow(-1);
}

void GUI_BringWindowToFront(int32_t id)
{
    if (GUIWindowState* list = WindowList())
        list->BringWindowToFront(id);
}

void GUI_BringWindowToBack(int32_t id)
{
    if (GUIWindowState* list = WindowList())
        list->BringWindowToBack(id);
}

void GUI_SetNextControlName(MonoString* name)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->SetNameOfNextKeyboardControl(ScriptingStringToUTF8(name));
}

MonoString* GUI_GetNameOfFocusedControl()
{
    GUIFrameState* state = GetGUIStatePtr();
    // The name is used within one expression on purpose: if it is returned by value, the temporary
    // lives until CreateScriptingString returns. Storing the c_str() pointer first could leave it
    // dangling.
    return CreateScriptingString(state != nullptr ? state->GetNameOfFocusedControl().c_str() : "");
}

// Outside a GUI message (a coroutine, Update) the frame state is only the
// last event's copy, which the next event overwrites with the keyboard state
// the GUI manager keeps between events: the focus is set there instead.
void GUI_FocusControl(MonoString* name)
{
    GUIFrameState* state = GetGUIStatePtr();
    if (state == nullptr)
        return;
    const std::string control = ScriptingStringToUTF8(name);
    // The manager is asked for only at depth 0. A null here therefore means either that a GUI
    // message is running or that there is no manager, and both cases focus the current frame state
    // directly.
    GUIManager* manager = state->onGUIDepth == 0 ? GetGUIManagerPtr() : nullptr;
    if (manager == nullptr)
    {
        state->FocusKeyboardControl(control);
        return;
    }
    // This must stay a reference, because EndFrame has to write into the manager's own record and
    // not into a copy.
    GUIKeyboardState& kept = manager->GetSavedKeyboardState();
    // The kept state is loaded first, then changed, then written back. Without BeginFrame,
    // EndFrame would store what the last event left in the frame state.
    state->BeginFrame(kept);
    state->FocusKeyboardControl(control);
    state->EndFrame(kept);
}

// ---- The table -----------------------------------------------------------------------------------------
const InternalCallEntry kGUIWindowCalls[] = {
    {"OvanaEngine.GUI::INTERNAL_CALL_DoWindow", InternalCall(&GUI_INTERNAL_CALL_DoWindow)},
    {"OvanaEngine.GUI::INTERNAL_CALL_DragWindow", InternalCall(&GUI_INTERNAL_CALL_DragWindow)},
    {"OvanaEngine.GUI::Internal_BeginWindows", InternalCall(&GUI_Internal_BeginWindows)},
    {"OvanaEngine.GUI::Internal_EndWindows", InternalCall(&GUI_Internal_EndWindows)},
    {"OvanaEngine.GUI::FocusWindow", InternalCall(&GUI_FocusWindow)},
    {"OvanaEngine.GUI::UnfocusWindow", InternalCall(&GUI_UnfocusWindow)},
    {"OvanaEngine.GUI::BringWindowToFront", InternalCall(&GUI_BringWindowToFront)},
    {"OvanaEngine.GUI::BringWindowToBack", InternalCall(&GUI_BringWindowToBack)},
    {"OvanaEngine.GUI::SetNextControlName", InternalCall(&GUI_SetNextControlName)},
    {"OvanaEngine.GUI::GetNameOfFocusedControl", InternalCall(&GUI_GetNameOfFocusedControl)},
    {"OvanaEngine.GUI::FocusControl", InternalCall(&GUI_FocusControl)},
};
} // namespace

// A namespace-scope const is private to its source file unless declared extern beforehand, so this
// name needs such a declaration in an included header to be reachable from elsewhere.
const InternalCallFamily kGUIWindowInternalCalls = MakeInternalCallFamily("OvanaEngine.GUI", kGUIWindowCalls);

void InstallGUIWindowScriptCalls()
{
    // The address is handed over, so the record must have static storage; it stays valid until the
    // uninstall call passes null in its place.
    SetGUIWindowScriptCalls(&kWindowScriptCalls);
}

void UninstallGUIWindowScriptCalls()
{
    SetGUIWindowScriptCalls(nullptr);
}
