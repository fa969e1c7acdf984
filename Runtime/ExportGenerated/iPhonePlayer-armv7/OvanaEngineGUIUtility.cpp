// The internal calls of the script classes GUIUtility and GUIClip: control
// IDs, hot and keyboard control, the OnGUI depth, and the clip stack with
// its matrix, all on the one GUI frame state. Without a frame state (before
// the GUI manager is made) reads give 0 and writes do nothing.
//
// Sections: control IDs and focus; the default skin; the clip stack; the tables.

#include <cstdint>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUISkin.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// ---- Control IDs and focus --------------------------------------------------------------------
int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus)
{
    // The ID is handed out by the frame state, so the result 0 means there was no state to ask.
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? state->GetControlIDNoRect(hint, focus) : 0;
}

// The same request with the control's rectangle, which is read only when a state exists.
int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focus, const Rectf* rect)
{
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? state->GetControlID(hint, focus, *rect) : 0;
}

int32_t GUIUtility_GetPermanentControlID()
{
    GUIControlIDState& ids = GetControlIDState();
    // Returns the counter's value and then moves it on: at 12 the caller gets 12 and the next call
    // gets 13. The counter is separate from the frame state, so this works without one.
    return ids.nextControlID++;
}

int32_t GUIUtility_Internal_GetHotControl()
{
    // The hot control lives beside the ID counter and not in the frame state, unlike
    // keyboardControl, so it needs no null test.
    return GetControlIDState().hotControl;
}

// The new ID replaces the old one with no check of who held it, so a control should look at the
// present value before it takes or clears it.
void GUIUtility_Internal_SetHotControl(int32_t controlID)
{
    GetControlIDState().hotControl = controlID;
}

// Used for keyboardControl and onGUIDepth. Without a state both read as 0, so a depth of 0 can
// also mean there is no state.
template <int32_t GUIFrameState::*Field>
int32_t GetStateField()
{
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? state->*Field : 0;
}

// Writes are dropped without an error when there is no state, so a read afterwards still gives 0.
template <int32_t GUIFrameState::*Field>
void SetStateField(int32_t value)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->*Field = value;
}

// Turns the 32-bit field into a boolean, so any value other than 0 reads as true.
MonoBoolean GUIUtility_get_mouseUsed()
{
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr && state->mouseUsed != 0;
}

// Text input belongs to the application shell, so this pair goes past the frame state altogether.
MonoBoolean GUIUtility_get_textFieldInput() { return GetApplicationShell().TextFieldHasInput(); }

void GUIUtility_set_textFieldInput(uint32_t input)
{
    GetApplicationShell().SetTextFieldInput(ScriptingBooleanWordToBool(input));
}

void GUIUtility_set_mouseUsed(uint32_t used)
{
    // Stores exactly 1 or 0, the form GUIUtility_get_mouseUsed tests.
    if (GUIFrameState* state = GetGUIStatePtr())
        state->mouseUsed = ScriptingBooleanWordToBool(used) ? 1 : 0;
}

void GUIUtility_SetDidGUIWindowsEatLastEvent(uint32_t ate)
{
    // This flag is kept by the GUI manager and not by the frame state; without a manager the call
    // has no effect.
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidGUIWindowsEatLastEvent(ScriptingBooleanWordToBool(ate));
}

// Registered for the script side, which calls them; nothing to do here.
void GUIUtility_DoNothing()
{
}

// ---- The default skin -------------------------------------------------------------------------
MonoObject* GUIUtility_Internal_LoadSkin(int32_t skinMode, MonoObject* /*type*/)
{
    // The mode alone picks the skin; the type argument is accepted to fit the script's signature
    // and is not used.
    return LoadBuiltinGUISkin(skinMode);
}

// ---- The clip stack -----------------------------------------------------------------------------
void GUIClip_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                uint32_t resetOffset)
{
    // The three changes to the clip state, Push, Pop and SetMatrix, also get the current event,
    // while the conversions below take only their point or rectangle. The pointers are read inside
    // the call, so without a state they are not touched.
    if (GUIFrameState* state = GetGUIStatePtr())
        state->clipState.Push(state->GetEvent(), *screenRect, *scrollOffset, *renderOffset,
                              ScriptingBooleanWordToBool(resetOffset));
}

// Takes no argument that names a clip, so it must be paired with a Push in nested order, last in,
// first out.
void GUIClip_Pop()
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->clipState.Pop(state->GetEvent());
}

// Returns the matrix by value, so a script that changes its copy has to hand it back through
// SetMatrix.
Matrix4x4f GUIClip_GetMatrix()
{
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? state->clipState.GetMatrix() : Matrix4x4f();
}

// Replaces the clip state's matrix and doesn't combine it with the old one here; a caller that
// wants both must multiply them first.
void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->clipState.SetMatrix(state->GetEvent(), *matrix);
}

void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point)
{
    // Works in place: the point is both input and result. Without a state it keeps its old value,
    // so the caller sees an unconverted point and no error.
    if (GUIFrameState* state = GetGUIStatePtr())
        *point = state->clipState.Clip(*point);
}

MonoString* GUIUtility_get_systemCopyBuffer()
{
    // The shell's text is turned into a new script string on each read; no frame state is needed.
    return CreateScriptingString(GetApplicationShell().GetSystemCopyBuffer());
}

void GUIUtility_set_systemCopyBuffer(MonoString* text)
{
    // Converts to UTF-8 before the shell gets it, so the shell deals with native text and not with
    // script strings.
    GetApplicationShell().SetSystemCopyBuffer(ScriptingStringToUTF8(text));
}

// The opposite direction to Clip, in place in the same way, and likewise without effect when there
// is no state.
void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        *point = state->clipState.Unclip(*point);
}

// Converts the rectangle as a whole through UnclipRect, so the caller need not convert its corners
// one by one.
void GUIClip_INTERNAL_CALL_Unclip_Rect(Rectf* rect)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        *rect = state->clipState.UnclipRect(*rect);
}

// ---- The tables -----------------------------------------------------------------------------------
using F = GUIFrameState;
// onGUIDepth has a getter only, so scripts can read the depth but not set it from here. Two names
// share GUIUtility_DoNothing; giving one of them a real body means giving it its own function
// first.
const InternalCallEntry kGUIUtilityCalls[] = {
    {"OvanaEngine.GUIUtility::GetControlID", InternalCall(&GUIUtility_GetControlID)},
    {"OvanaEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
     InternalCall(&GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2)},
    {"OvanaEngine.GUIUtility::GetPermanentControlID", InternalCall(&GUIUtility_GetPermanentControlID)},
    {"OvanaEngine.GUIUtility::Internal_GetHotControl", InternalCall(&GUIUtility_Internal_GetHotControl)},
    {"OvanaEngine.GUIUtility::Internal_SetHotControl", InternalCall(&GUIUtility_Internal_SetHotControl)},
    {"OvanaEngine.GUIUtility::get_keyboardControl", InternalCall(&GetStateField<&F::keyboardControl>)},
    {"OvanaEngine.GUIUtility::set_keyboardControl", InternalCall(&SetStateField<&F::keyboardControl>)},
    {"OvanaEngine.GUIUtility::get_mouseUsed", InternalCall(&GUIUtility_get_mouseUsed)},
    {"OvanaEngine.GUIUtility::set_mouseUsed", InternalCall(&GUIUtility_set_mouseUsed)},
    {"OvanaEngine.GUIUtility::get_textFieldInput", InternalCall(&GUIUtility_get_textFieldInput)},
    {"OvanaEngine.GUIUtility::set_textFieldInput", InternalCall(&GUIUtility_set_textFieldInput)},
    {"OvanaEngine.GUIUtility::Internal_GetGUIDepth", InternalCall(&GetStateField<&F::onGUIDepth>)},
    {"OvanaEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", InternalCall(&GUIUtility_SetDidGUIWindowsEatLastEvent)},
    {"OvanaEngine.GUIUtility::Internal_LoadSkin", InternalCall(&GUIUtility_Internal_LoadSkin)},
    {"OvanaEngine.GUIUtility::UpdateUndoName", InternalCall(&GUIUtility_DoNothing)},
    {"OvanaEngine.GUIUtility::Internal_ExitGUI", InternalCall(&GUIUtility_DoNothing)},
    {"OvanaEngine.GUIUtility::get_systemCopyBuffer", InternalCall(&GUIUtility_get_systemCopyBuffer)},
    {"OvanaEngine.GUIUtility::set_systemCopyBuffer", InternalCall(&GUIUtility_set_systemCopyBuffer)},
};

// The vector and rectangle conversions have separate names because the table finds a function by
// name alone and can't tell overloads apart by their parameters.
const InternalCallEntry kGUIClipCalls[] = {
    {"OvanaEngine.GUIClip::INTERNAL_CALL_Push", InternalCall(&GUIClip_INTERNAL_CALL_Push)},
    {"OvanaEngine.GUIClip::Pop", InternalCall(&GUIClip_Pop)},
    {"OvanaEngine.GUIClip::GetMatrix", InternalCall(&GUIClip_GetMatrix)},
    {"OvanaEngine.GUIClip::INTERNAL_CALL_SetMatrix", InternalCall(&GUIClip_INTERNAL_CALL_SetMatrix)},
    {"OvanaEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", InternalCall(&GUIClip_INTERNAL_CALL_Clip_Vector2)},
    {"OvanaEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", InternalCall(&GUIClip_INTERNAL_CALL_Unclip_Vector2)},
    {"OvanaEngine.GUIClip::INTERNAL_CALL_Unclip_Rect", InternalCall(&GUIClip_INTERNAL_CALL_Unclip_Rect)},
};
} // namespace

// Two families come from this one file because GUIUtility and GUIClip are separate script classes,
// though they share the frame state.
const InternalCallFamily kGUIUtilityInternalCalls = MakeInternalCallFamily("OvanaEngine.GUIUtility", kGUIUtilityCalls);
const InternalCallFamily kGUIClipInternalCalls = MakeInternalCallFamily("OvanaEngine.GUIClip", kGUIClipCalls);
