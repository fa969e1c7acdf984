// The internal calls of the script classes GUI and GUISettings: the frame
// state's colours, flags, depth and tooltips, and the native label,
// button and toggle. Without a frame state reads give defaults and nothing is drawn.
//
// Sections: colours, flags and depth; tooltips; controls; settings; the tables.

#include <cstdint>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIContent.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIText.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleMaterials.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// ---- Colours, flags and depth -------------------------------------------------------------------
template <ColorRGBAf GUIFrameState::*Field>
void GetColor(ColorRGBAf* out)
{
    // Opaque white stands in for a missing state. Which colour is read is fixed by the template
    // argument, so each instance is a plain function that a table row can hold.
    GUIFrameState* state = GetGUIStatePtr();
    *out = state != nullptr ? state->*Field : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

// The colour is copied out of the script's variable, so the state keeps no pointer to it. Without
// a state the value is dropped, and a later read gives white again.
template <ColorRGBAf GUIFrameState::*Field>
void SetColor(const ColorRGBAf* value)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->*Field = *value;
}

// Reads a 32-bit state field as a boolean: any value other than 0 counts as true.
template <int32_t GUIFrameState::*Field>
MonoBoolean GetFlag()
{
    GUIFrameState* state = GetGUIStatePtr();
    // The null test comes first and guards the field access. Without a state the result is false
    // for both users of this template, so enabled then reads as false too.
    return state != nullptr && state->*Field != 0;
}

// The script's boolean arrives as a 32-bit word and is reduced to exactly 1 or 0 before it is
// stored, so the field doesn't keep the raw word.
template <int32_t GUIFrameState::*Field>
void SetFlag(uint32_t value)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->*Field = ScriptingBooleanWordToBool(value) ? 1 : 0;
}

// Depth is a plain number and not a flag, so it goes through its own pair of functions and keeps
// its full value; SetFlag would turn a depth of 5 into 1.
int32_t GUI_get_depth()
{
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? state->depth : 0;
}

// Stored as given, with no range check, so negative depths are kept.
void GUI_set_depth(int32_t depth)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->depth = depth;
}

// ---- Tooltips -----------------------------------------------------------------------------------------
// Null for no text and for an empty one.
MonoString* TooltipString(const UTF16String* text)
{
    // Covers both cases in one place, so callers can pass on whatever pointer the state gives them
    // without testing it.
    if (text == nullptr || text->length == 0)
        return nullptr;
    return UTF16StringToScriptingString(*text);
}

// Gives the mouse tooltip when there is one and the keyboard tooltip otherwise.
MonoString* GUI_Internal_GetTooltip()
{
    GUIFrameState* state = GetGUIStatePtr();
    if (state == nullptr)
        return nullptr;
    const UTF16String* mouse = state->GetMouseTooltip();
    // The choice rests on the pointer and not on the length. A mouse tooltip that is present but
    // empty still wins, and TooltipString then turns it into null without a look at the keyboard
    // one.
    return TooltipString(mouse != nullptr ? mouse : state->GetKeyTooltip());
}

// Unlike GUI_Internal_GetTooltip this has no fallback, so a script can tell that the text comes
// from the mouse side.
MonoString* GUI_Internal_GetMouseTooltip()
{
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? TooltipString(state->GetMouseTooltip()) : nullptr;
}

void GUI_Internal_SetTooltip(MonoString* text)
{
    GUIFrameState* state = GetGUIStatePtr();
    if (state == nullptr)
        return;
    // The text goes from the script string to UTF-8 and from there to UTF-16. The temporary UTF-8
    // string lives until the end of this statement, which is long enough for the constructor to
    // read it.
    const UTF16String tooltip(ScriptingStringToUTF8(text).c_str());
    // Both tooltips get the same text, so GUI_Internal_GetTooltip finds it whichever of the two it
    // picks.
    state->SetMouseTooltip(tooltip);
    state->SetKeyTooltip(tooltip);
}

// ---- Controls ---------------------------------------------------------------------------------------
// The style arrives as the script style's native pointer, null once its record is gone.
const GUIStyle* StyleAt(const GUIStyle* style)
{
    // The raise doesn't end this function: the null is still returned, and the callers must test
    // it before they use the style.
    if (style == nullptr)
        RaiseNullException("%s", "");
    return style;
}

// Draws only with both a style and a frame state. The content is converted in the call itself, so
// nothing is converted when either is missing.
void GUI_INTERNAL_CALL_DoLabel(const Rectf* position, MonoObject* content, const GUIStyle* style)
{
    GUIFrameState* state = GetGUIStatePtr();
    // The style is tested first, so a null style raises the exception even when there is no frame
    // state. With the operands swapped, a missing state would hide that error.
    if (StyleAt(style) != nullptr && state != nullptr)
        DoLabel(*state, *position, MonoGUIContentToTempNative(content), *style);
}

// The result comes from the native DoButton. A missing style or state gives false, which a script
// reads as not pressed.
MonoBoolean GUI_INTERNAL_CALL_DoButton(const Rectf* position, MonoObject* content, const GUIStyle* style)
{
    GUIFrameState* state = GetGUIStatePtr();
    if (StyleAt(style) == nullptr || state == nullptr)
        return false;
    return DoButton(*state, *position, MonoGUIContentToTempNative(content), *style);
}

// Takes the toggle's present value and returns the new one; the native side is given no place to
// store it, so the script must keep the result.
MonoBoolean GUI_INTERNAL_CALL_DoToggle(const Rectf* position, int32_t id, uint32_t value, MonoObject* content,
                                      const GUIStyle* style)
{
    GUIFrameState* state = GetGUIStatePtr();
    // Converted before the checks because the early return needs it as well.
    const bool on = ScriptingBooleanWordToBool(value);
    // With nothing drawn the value goes back as it came: a toggle that was on stays on. Returning
    // false here, as the button does, would switch it off.
    if (StyleAt(style) == nullptr || state == nullptr)
        return on;
    // The id is the second parameter on the script side but the last argument of the native call.
    return DoToggle(*state, *position, on, MonoGUIContentToTempNative(content), *style, id);
}

// The two GUI materials; the blend one clips against the GUI clip texture.
MonoObject* GUI_get_blendMaterial()
{
    // Material access doesn't pass through the frame state, so this works without one.
    return GetManagedWrapper(GetGUIBlendMaterial());
}

MonoObject* GUI_get_blitMaterial()
{
    return GetManagedWrapper(GetGUIBlitMaterial());
}

// A plain forward, which gives the script side a way to ask for the clip texture's setup; it needs
// no frame state.
void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}

// ---- Settings -----------------------------------------------------------------------------------------
// The text cursor's blink speed on this platform.
float GUISettings_Internal_GetCursorFlashSpeed()
{
    // A constant, so neither a settings object nor a frame state has to exist when it is read.
    return 2.0f;
}

// ---- The tables -----------------------------------------------------------------------------------------
using F = GUIFrameState;
// The colour and flag rows differ only in the member pointer they name. A wrong member of the same
// type would still compile, so check that the getter and setter of a pair name the same field.
const InternalCallEntry kGUICalls[] = {
    {"OvanaEngine.GUI::INTERNAL_get_color", InternalCall(&GetColor<&F::color>)},
    {"OvanaEngine.GUI::INTERNAL_set_color", InternalCall(&SetColor<&F::color>)},
    {"OvanaEngine.GUI::INTERNAL_get_backgroundColor", InternalCall(&GetColor<&F::backgroundColor>)},
    {"OvanaEngine.GUI::INTERNAL_set_backgroundColor", InternalCall(&SetColor<&F::backgroundColor>)},
    {"OvanaEngine.GUI::INTERNAL_get_contentColor", InternalCall(&GetColor<&F::contentColor>)},
    {"OvanaEngine.GUI::INTERNAL_set_contentColor", InternalCall(&SetColor<&F::contentColor>)},
    {"OvanaEngine.GUI::get_changed", InternalCall(&GetFlag<&F::changed>)},
    {"OvanaEngine.GUI::set_changed", InternalCall(&SetFlag<&F::changed>)},
    {"OvanaEngine.GUI::get_enabled", InternalCall(&GetFlag<&F::enabled>)},
    {"OvanaEngine.GUI::set_enabled", InternalCall(&SetFlag<&F::enabled>)},
    {"OvanaEngine.GUI::get_depth", InternalCall(&GUI_get_depth)},
    {"OvanaEngine.GUI::set_depth", InternalCall(&GUI_set_depth)},
    {"OvanaEngine.GUI::Internal_GetTooltip", InternalCall(&GUI_Internal_GetTooltip)},
    {"OvanaEngine.GUI::Internal_SetTooltip", InternalCall(&GUI_Internal_SetTooltip)},
    {"OvanaEngine.GUI::Internal_GetMouseTooltip", InternalCall(&GUI_Internal_GetMouseTooltip)},
    {"OvanaEngine.GUI::INTERNAL_CALL_DoLabel", InternalCall(&GUI_INTERNAL_CALL_DoLabel)},
    {"OvanaEngine.GUI::INTERNAL_CALL_DoButton", InternalCall(&GUI_INTERNAL_CALL_DoButton)},
    {"OvanaEngine.GUI::INTERNAL_CALL_DoToggle", InternalCall(&GUI_INTERNAL_CALL_DoToggle)},
    {"OvanaEngine.GUI::get_blendMaterial", InternalCall(&GUI_get_blendMaterial)},
    {"OvanaEngine.GUI::get_blitMaterial", InternalCall(&GUI_get_blitMaterial)},
    {"OvanaEngine.GUI::InitializeGUIClipTexture", InternalCall(&GUI_InitializeGUIClipTexture)},
};

// Kept apart from the GUI rows because each table is registered under one class name, and these
// names begin with another class.
const InternalCallEntry kGUISettingsCalls[] = {
    {"OvanaEngine.GUISettings::Internal_GetCursorFlashSpeed", InternalCall(&GUISettings_Internal_GetCursorFlashSpeed)},
};
} // namespace

// A row takes effect only through the family built from its table; a new table needs its own
// family here.
const InternalCallFamily kGUIInternalCalls = MakeInternalCallFamily("OvanaEngine.GUI", kGUICalls);
const InternalCallFamily kGUISettingsInternalCalls = MakeInternalCallFamily("OvanaEngine.GUISettings", kGUISettingsCalls);
