// The internal calls of the script classes GUIStyle, GUIStyleState and
// RectOffset: each wrapper's first field is the address of its native
// record. A record made by Init or InitCopy belongs to its wrapper; a state
// or offset handle a style made points into that style's record.
//
// Sections: records; GUIStyle life and parts; GUIStyle settings; measuring
// and drawing; GUIStyleState; RectOffset; the tables.

#include <cstdint>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIContent.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// ---- Records ---------------------------------------------------------------------------------
// The record of the plain draw; the script struct has the same 64-bit layout.
struct GUIStyleDrawArguments
{
    // May be null when the script style has lost its record, so GUIStyle_Internal_Draw passes it
    // through StyleAt before use.
    GUIStyle* target;
    Rectf position;
    // The four flags are 32-bit integers and not bool, to keep the sizes the script struct has.
    // The draw call compares each with 0.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
// With 8-byte pointers the sum is 8 for the target, 16 for the rectangle and 4 times 4 for the
// flags, 40 in all. The check catches a change in size, but not two fields of the same size that
// have changed places.
static_assert(sizeof(GUIStyleDrawArguments) == 40, "the script's draw record is 40 bytes");

// The record of a text field's draw; the script struct has the same layout.
struct GUIStyleSelectionDrawArguments
{
    // The target and rectangle start this record as they start the plain one, but from there the
    // layouts differ, so the two can't be exchanged.
    GUIStyle* target;
    Rectf position;
    // Both positions come before the colours here, while the native draw takes them after the
    // flags; the order of this struct must follow the script's and not the native call's.
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
// The fields add up to 8 + 16 + 8 + 32 + 20 = 84 bytes, and the pointer's 8-byte alignment rounds
// that up to 88. Because of those 4 spare bytes, one more 32-bit field at the end would not change
// the size, and this check would not notice it.
static_assert(sizeof(GUIStyleSelectionDrawArguments) == 88,
              "the script's selection draw record keeps its field order");

// The wrapper's record; a null wrapper or record raises the null-reference
// exception and gives null, and the call returns at once.
template <class T>
T* Record(MonoObject* self)
{
    // The cast from an untyped address is unchecked: T must be the type that the wrapper's class
    // stores, or the fields are read from the wrong places.
    T* record = static_cast<T*>(GetNativePointerField(self));
    // The function goes on after the raise and returns null, which is why its callers test the
    // result even though an exception has been raised.
    if (record == nullptr)
        RaiseNullException("%s", "");
    return record;
}

// A style handed in as its native pointer: the script callers pass their
// own, which is null once the style's record is gone.
const GUIStyle* StyleAt(const GUIStyle* style)
{
    // Serves the calls that get a style's address directly, where Record serves those that get the
    // wrapper. Both leave the caller to test for null.
    if (style == nullptr)
        RaiseNullException("%s", "");
    return style;
}

// The Cleanup of all three classes. It is meant for records that Init or InitCopy allocated: an
// address from GetStyleStatePtr or GetRectOffsetPtr lies inside a GUIStyle and must not be deleted
// on its own.
template <class T>
void FreeRecord(MonoObject* self)
{
    // Reads the field directly and not through Record, because an empty wrapper is no error here:
    // a second Cleanup finds null and returns without an exception.
    T* record = static_cast<T*>(GetNativePointerField(self));
    if (record == nullptr)
        return;
    // Cleared before the delete, so the wrapper doesn't hold the address of a freed record. A
    // later call on it finds null and raises the exception.
    SetNativePointerField(self, nullptr);
    delete record;
}

// ---- GUIStyle life and parts -----------------------------------------------------------------
void GUIStyle_Init(MonoObject* self)
{
    // Overwrites the field without looking at it. The wrapper must not own a record at this point,
    // since its address would be lost and the record not freed.
    SetNativePointerField(self, new GUIStyle());
}

// Gives self a record of its own, copy-constructed from the other wrapper's. Each wrapper then
// frees its own record in Cleanup.
void GUIStyle_InitCopy(MonoObject* self, MonoObject* other)
{
    // When the other wrapper is null or empty, the exception is raised and self's field is left as
    // it was.
    if (const GUIStyle* source = Record<GUIStyle>(other))
        SetNativePointerField(self, new GUIStyle(*source));
}

// Returns an address inside the style's own record, so a write through it changes the style at
// once. It holds only as long as that record: after the style's Cleanup it must not be used.
void* GUIStyle_GetStyleStatePtr(MonoObject* self, int32_t index)
{
    GUIStyle* style = Record<GUIStyle>(self);
    if (style == nullptr)
        return nullptr;
    // The script side asks only for 0..7; another index has no state to point at.
    if (index < 0 || index >= kStyleStateCount)
    {
        RaiseNullException("%s", "");
        return nullptr;
    }
    // The states lie in the record itself, one after another, so nothing is allocated here and
    // there is nothing for the caller to free.
    return &style->states[index];
}

// Works like GetStyleStatePtr, for the four offsets; the address is likewise good only while the
// style's record lives.
void* GUIStyle_GetRectOffsetPtr(MonoObject* self, int32_t index)
{
    GUIStyle* style = Record<GUIStyle>(self);
    if (style == nullptr)
        return nullptr;
    // The order is the meaning of the index and must match the script side: 0 border, 1 margin, 2
    // padding, 3 overflow. An index of 2 gives the address of padding.
    RectOffset* const offsets[] = {&style->border, &style->margin, &style->padding, &style->overflow};
    // The bound follows from the array, so an offset added to the list is accepted without a
    // change here. The cast keeps the comparison signed.
    if (index < 0 || index >= int32_t(sizeof(offsets) / sizeof(offsets[0])))
    {
        RaiseNullException("%s", "");
        return nullptr;
    }
    return offsets[index];
}

// ---- GUIStyle settings ------------------------------------------------------------------------
MonoString* GUIStyle_get_name(MonoObject* self)
{
    // A null result goes with an exception that Record has already raised, so it doesn't mean an
    // empty name.
    const GUIStyle* style = Record<GUIStyle>(self);
    return style != nullptr ? CreateScriptingString(style->name) : nullptr;
}

// The name is kept as UTF-8, and get_name builds a new script string from it on each read.
void GUIStyle_set_name(MonoObject* self, MonoString* name)
{
    if (GUIStyle* style = Record<GUIStyle>(self))
        style->name = ScriptingStringToUTF8(name);
}

void GUIStyle_set_font(MonoObject* self, MonoObject* font)
{
    // The style stores a PPtr to the font and not the script object, so the managed wrapper itself
    // is not held here.
    if (GUIStyle* style = Record<GUIStyle>(self))
        style->font = PPtr<Font>(TryGetNativeFromManaged<Font>(font));
}

// One getter for the number fields. The member pointer is a template argument, so each table row
// gets its own function with no run-time choice of field.
template <class T, T GUIStyle::*Field>
T GetStyleField(MonoObject* self)
{
    const GUIStyle* style = Record<GUIStyle>(self);
    // T() is 0 for the int32_t and float fields in the table, so a failed read gives 0 along with
    // the exception.
    return style != nullptr ? style->*Field : T();
}

// Stores the value unchecked; a field with a limited range, such as alignment, depends on the
// caller to stay inside it.
template <class T, T GUIStyle::*Field>
void SetStyleField(MonoObject* self, T value)
{
    if (GUIStyle* style = Record<GUIStyle>(self))
        style->*Field = value;
}

template <bool GUIStyle::*Field>
MonoBoolean GetStyleFlag(MonoObject* self)
{
    const GUIStyle* style = Record<GUIStyle>(self);
    // The conditional binds last, so this reads as (record present and flag set) ? 1 : 0. The
    // field is not touched when the record is null.
    return style != nullptr && style->*Field ? 1 : 0;
}

// The record holds a real bool, unlike the frame state's 32-bit flags, so the converted word is
// stored directly.
template <bool GUIStyle::*Field>
void SetStyleFlag(MonoObject* self, uint32_t value)
{
    if (GUIStyle* style = Record<GUIStyle>(self))
        style->*Field = ScriptingBooleanWordToBool(value);
}

// The vector goes back through an out pointer. When the record is missing, *out is not written and
// keeps what the caller put there.
template <Vector2f GUIStyle::*Field>
void GetStyleVector(MonoObject* self, Vector2f* out)
{
    if (const GUIStyle* style = Record<GUIStyle>(self))
        *out = style->*Field;
}

// Used for both contentOffset and clipOffset; the vector is copied, so the caller's variable may
// go away afterwards.
template <Vector2f GUIStyle::*Field>
void SetStyleVector(MonoObject* self, const Vector2f* value)
{
    if (GUIStyle* style = Record<GUIStyle>(self))
        style->*Field = *value;
}

// Static on the native side too: it takes no style wrapper and sets one default for the class, not
// a field of a single record.
void GUIStyle_SetDefaultFont(MonoObject* font)
{
    GUIStyle::SetDefaultFont(TryGetNativeFromManaged<Font>(font));
}

// ---- Measuring and drawing --------------------------------------------------------------------
float GUIStyle_Internal_GetLineHeight(const GUIStyle* style)
{
    // Measuring needs the style but no frame state, so it also works where the draw calls would do
    // nothing.
    return StyleAt(style) != nullptr ? style->GetLineHeight() : 0.0f;
}

// The content is converted only after the style has passed the check. With a null style *size is
// left unwritten, so the caller must not rely on it after the exception.
void GUIStyle_Internal_CalcSize(const GUIStyle* style, MonoObject* content, Vector2f* size)
{
    if (StyleAt(style) != nullptr)
        *size = style->CalcSize(MonoGUIContentToTempNative(content));
}

// The height depends on the width given, as wrapped text needs more lines in a narrower space;
// CalcSize takes no width.
float GUIStyle_Internal_CalcHeight(const GUIStyle* style, MonoObject* content, float width)
{
    return StyleAt(style) != nullptr ? style->CalcHeight(MonoGUIContentToTempNative(content), width) : 0.0f;
}

// The many arguments come in one record by address. The record itself is read without a null
// check, so the script must pass a real one.
void GUIStyle_Internal_Draw(MonoObject* content, const GUIStyleDrawArguments* arguments)
{
    // Checked before the state is looked up, so a style without its record raises the exception
    // even when nothing could be drawn.
    const GUIStyle* style = StyleAt(arguments->target);
    GUIFrameState* state = GetGUIStatePtr();
    if (style != nullptr && state != nullptr)
        style->Draw(*state, arguments->position, MonoGUIContentToTempNative(content), arguments->isHover != 0,
                    arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

// The variant for callers that know the control's ID: hover, active and focus are not passed, and
// only the on state is given.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(const GUIStyle* style, const Rectf* position, MonoObject* content,
                                           int32_t controlID, uint32_t on)
{
    GUIFrameState* state = GetGUIStatePtr();
    if (StyleAt(style) != nullptr && state != nullptr)
        style->DrawForControl(*state, *position, MonoGUIContentToTempNative(content), controlID,
                              ScriptingBooleanWordToBool(on));
}

// Index is a place in the content's text and is forwarded as it is; the function checks neither
// its sign nor the text's length.
void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(const GUIStyle* style, const Rectf* position, MonoObject* content,
                                                int32_t index, const ColorRGBAf* cursorColor)
{
    GUIFrameState* state = GetGUIStatePtr();
    if (StyleAt(style) != nullptr && state != nullptr)
        style->DrawCursor(*state, *position, MonoGUIContentToTempNative(content), index, *cursorColor);
}

void GUIStyle_Internal_DrawWithTextSelection(MonoObject* content, const GUIStyleSelectionDrawArguments* arguments)
{
    // From here it runs as GUIStyle_Internal_Draw does: the style first, with its exception, then
    // the state, whose absence just skips the draw.
    const GUIStyle* style = StyleAt(arguments->target);
    GUIFrameState* state = GetGUIStatePtr();
    // The arguments don't follow the record's order: all five flags come first, then the two text
    // positions, then the colours. Neighbours of the same type would swap without a compile error,
    // so match them by name when changing this.
    if (style != nullptr && state != nullptr)
        style->DrawWithTextSelection(*state, arguments->position, MonoGUIContentToTempNative(content),
                                     arguments->isHover != 0, arguments->isActive != 0, arguments->on != 0,
                                     arguments->hasKeyboardFocus != 0, arguments->drawSelectionAsComposition != 0,
                                     arguments->firstPos, arguments->lastPos, arguments->cursorColor,
                                     arguments->selectionColor);
}

// Goes from a text index to a point, where GetCursorStringIndex goes from a point to an index.
// Without a style *result stays unwritten.
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(const GUIStyle* style, const Rectf* position,
                                                            MonoObject* content, int32_t index, Vector2f* result)
{
    if (StyleAt(style) != nullptr)
        *result = style->GetCursorPixelPosition(*position, MonoGUIContentToTempNative(content), index);
}

int32_t GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(const GUIStyle* style, const Rectf* position,
                                                             MonoObject* content, const Vector2f* point)
{
    // 0 can also be an ordinary index, so only the raised exception tells a failure from a hit at
    // the start of the text.
    if (StyleAt(style) == nullptr)
        return 0;
    return style->GetCursorStringIndex(*position, MonoGUIContentToTempNative(content), *point);
}

// When the last mouse or key press came: the cursor's blink counts from it.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    // Asks the manager and not the frame state, and gives 0 until a manager exists.
    const GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr ? manager->GetLastInputEventTime() : 0.0f;
}

// ---- GUIStyleState -------------------------------------------------------------------------------
void GUIStyleState_Init(MonoObject* self)
{
    // Makes a free-standing state that the wrapper owns. A wrapper that is to show a style's own
    // state gets its address from GetStyleStatePtr and must not go through here.
    SetNativePointerField(self, new GUIStyleState());
}

MonoObject* GUIStyleState_get_background(MonoObject* self)
{
    const GUIStyleState* record = Record<GUIStyleState>(self);
    // The record keeps a reference that is resolved on each read, so the texture is looked up at
    // the time of the call.
    return record != nullptr ? GetManagedWrapper(record->background.Resolve()) : nullptr;
}

// If the wrapper points into a style, this changes that style's state directly, with no step to
// write it back.
void GUIStyleState_set_background(MonoObject* self, MonoObject* texture)
{
    if (GUIStyleState* record = Record<GUIStyleState>(self))
        record->background = PPtr<Texture2D>(TryGetNativeFromManaged<Texture2D>(texture));
}

// Leaves *out alone when the record is missing, as the vector getters do.
void GUIStyleState_INTERNAL_get_textColor(MonoObject* self, ColorRGBAf* out)
{
    if (const GUIStyleState* record = Record<GUIStyleState>(self))
        *out = record->textColor;
}

void GUIStyleState_INTERNAL_set_textColor(MonoObject* self, const ColorRGBAf* value)
{
    if (GUIStyleState* record = Record<GUIStyleState>(self))
        record->textColor = *value;
}

// ---- RectOffset ------------------------------------------------------------------------------------
void RectOffset_Init(MonoObject* self)
{
    // Allocates an offset of the wrapper's own, to be freed by Cleanup; the four offsets of a
    // style are reached through GetRectOffsetPtr and have no allocation of their own.
    SetNativePointerField(self, new RectOffset());
}

// One template serves the four sides, chosen by the member pointer in the table.
template <int32_t RectOffset::*Field>
int32_t GetOffset(MonoObject* self)
{
    const RectOffset* record = Record<RectOffset>(self);
    return record != nullptr ? record->*Field : 0;
}

// On a handle from a style this writes into the style's border, margin, padding or overflow, so
// the next draw with that style sees it. Negative values are stored as they are.
template <int32_t RectOffset::*Field>
void SetOffset(MonoObject* self, int32_t value)
{
    if (RectOffset* record = Record<RectOffset>(self))
        record->*Field = value;
}

// The sum is worked out on each call and not stored, so it follows any change of a side: left 3
// and right 5 give 8.
int32_t RectOffset_get_horizontal(MonoObject* self)
{
    const RectOffset* record = Record<RectOffset>(self);
    return record != nullptr ? record->left + record->right : 0;
}

// The same for the other axis: top 2 and bottom 4 give 6. A missing record raises the exception
// and gives 0.
int32_t RectOffset_get_vertical(MonoObject* self)
{
    const RectOffset* record = Record<RectOffset>(self);
    return record != nullptr ? record->top + record->bottom : 0;
}

// The input rectangle is not changed; the new one is written to *result, and only when there is a
// record.
void RectOffset_INTERNAL_CALL_Add(MonoObject* self, const Rectf* rect, Rectf* result)
{
    if (const RectOffset* record = Record<RectOffset>(self))
        *result = record->Add(*rect);
}

// The counterpart of Add, with the same rule: no record means an exception and an unwritten
// *result.
void RectOffset_INTERNAL_CALL_Remove(MonoObject* self, const Rectf* rect, Rectf* result)
{
    if (const RectOffset* record = Record<RectOffset>(self))
        *result = record->Remove(*rect);
}

// ---- The tables ------------------------------------------------------------------------------------
using S = GUIStyle;
// Rows with GetStyleField or SetStyleField name both the type and the member, and the compiler
// checks these against each other, but not against the type the script declares. Cleanup must name
// the type that Init allocates, since FreeRecord deletes through it.
const InternalCallEntry kGUIStyleCalls[] = {
    {"OvanaEngine.GUIStyle::Init", InternalCall(&GUIStyle_Init)},
    {"OvanaEngine.GUIStyle::InitCopy", InternalCall(&GUIStyle_InitCopy)},
    {"OvanaEngine.GUIStyle::Cleanup", InternalCall(&FreeRecord<GUIStyle>)},
    {"OvanaEngine.GUIStyle::get_name", InternalCall(&GUIStyle_get_name)},
    {"OvanaEngine.GUIStyle::set_name", InternalCall(&GUIStyle_set_name)},
    {"OvanaEngine.GUIStyle::GetStyleStatePtr", InternalCall(&GUIStyle_GetStyleStatePtr)},
    {"OvanaEngine.GUIStyle::GetRectOffsetPtr", InternalCall(&GUIStyle_GetRectOffsetPtr)},
    {"OvanaEngine.GUIStyle::set_font", InternalCall(&GUIStyle_set_font)},
    {"OvanaEngine.GUIStyle::get_fontSize", InternalCall(&GetStyleField<int32_t, &S::fontSize>)},
    {"OvanaEngine.GUIStyle::set_fontSize", InternalCall(&SetStyleField<int32_t, &S::fontSize>)},
    {"OvanaEngine.GUIStyle::set_alignment", InternalCall(&SetStyleField<int32_t, &S::alignment>)},
    {"OvanaEngine.GUIStyle::set_wordWrap", InternalCall(&SetStyleFlag<&S::wordWrap>)},
    {"OvanaEngine.GUIStyle::get_stretchWidth", InternalCall(&GetStyleFlag<&S::stretchWidth>)},
    {"OvanaEngine.GUIStyle::set_stretchWidth", InternalCall(&SetStyleFlag<&S::stretchWidth>)},
    {"OvanaEngine.GUIStyle::get_stretchHeight", InternalCall(&GetStyleFlag<&S::stretchHeight>)},
    {"OvanaEngine.GUIStyle::set_stretchHeight", InternalCall(&SetStyleFlag<&S::stretchHeight>)},
    {"OvanaEngine.GUIStyle::get_fixedWidth", InternalCall(&GetStyleField<float, &S::fixedWidth>)},
    {"OvanaEngine.GUIStyle::get_fixedHeight", InternalCall(&GetStyleField<float, &S::fixedHeight>)},
    {"OvanaEngine.GUIStyle::INTERNAL_get_contentOffset", InternalCall(&GetStyleVector<&S::contentOffset>)},
    {"OvanaEngine.GUIStyle::INTERNAL_set_contentOffset", InternalCall(&SetStyleVector<&S::contentOffset>)},
    {"OvanaEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", InternalCall(&SetStyleVector<&S::clipOffset>)},
    {"OvanaEngine.GUIStyle::SetDefaultFont", InternalCall(&GUIStyle_SetDefaultFont)},
    {"OvanaEngine.GUIStyle::Internal_GetLineHeight", InternalCall(&GUIStyle_Internal_GetLineHeight)},
    {"OvanaEngine.GUIStyle::Internal_CalcSize", InternalCall(&GUIStyle_Internal_CalcSize)},
    {"OvanaEngine.GUIStyle::Internal_CalcHeight", InternalCall(&GUIStyle_Internal_CalcHeight)},
    {"OvanaEngine.GUIStyle::Internal_Draw", InternalCall(&GUIStyle_Internal_Draw)},
    {"OvanaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", InternalCall(&GUIStyle_INTERNAL_CALL_Internal_Draw2)},
    {"OvanaEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", InternalCall(&GUIStyle_INTERNAL_CALL_Internal_DrawCursor)},
    {"OvanaEngine.GUIStyle::Internal_DrawWithTextSelection", InternalCall(&GUIStyle_Internal_DrawWithTextSelection)},
    {"OvanaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
     InternalCall(&GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)},
    {"OvanaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
     InternalCall(&GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex)},
    {"OvanaEngine.GUIStyle::Internal_GetCursorFlashOffset", InternalCall(&GUIStyle_Internal_GetCursorFlashOffset)},
};

// Serves both owned states and those inside a style, because the functions only follow the
// wrapper's address. Only Init and Cleanup concern ownership.
const InternalCallEntry kGUIStyleStateCalls[] = {
    {"OvanaEngine.GUIStyleState::Init", InternalCall(&GUIStyleState_Init)},
    {"OvanaEngine.GUIStyleState::Cleanup", InternalCall(&FreeRecord<GUIStyleState>)},
    {"OvanaEngine.GUIStyleState::get_background", InternalCall(&GUIStyleState_get_background)},
    {"OvanaEngine.GUIStyleState::set_background", InternalCall(&GUIStyleState_set_background)},
    {"OvanaEngine.GUIStyleState::INTERNAL_get_textColor", InternalCall(&GUIStyleState_INTERNAL_get_textColor)},
    {"OvanaEngine.GUIStyleState::INTERNAL_set_textColor", InternalCall(&GUIStyleState_INTERNAL_set_textColor)},
};

using R = RectOffset;
// The two sums have getters only, as there is no single field behind them to set.
const InternalCallEntry kRectOffsetCalls[] = {
    {"OvanaEngine.RectOffset::Init", InternalCall(&RectOffset_Init)},
    {"OvanaEngine.RectOffset::Cleanup", InternalCall(&FreeRecord<RectOffset>)},
    {"OvanaEngine.RectOffset::get_left", InternalCall(&GetOffset<&R::left>)},
    {"OvanaEngine.RectOffset::set_left", InternalCall(&SetOffset<&R::left>)},
    {"OvanaEngine.RectOffset::get_right", InternalCall(&GetOffset<&R::right>)},
    {"OvanaEngine.RectOffset::set_right", InternalCall(&SetOffset<&R::right>)},
    {"OvanaEngine.RectOffset::get_top", InternalCall(&GetOffset<&R::top>)},
    {"OvanaEngine.RectOffset::set_top", InternalCall(&SetOffset<&R::top>)},
    {"OvanaEngine.RectOffset::get_bottom", InternalCall(&GetOffset<&R::bottom>)},
    {"OvanaEngine.RectOffset::set_bottom", InternalCall(&SetOffset<&R::bottom>)},
    {"OvanaEngine.RectOffset::get_horizontal", InternalCall(&RectOffset_get_horizontal)},
    {"OvanaEngine.RectOffset::get_vertical", InternalCall(&RectOffset_get_vertical)},
    {"OvanaEngine.RectOffset::INTERNAL_CALL_Add", InternalCall(&RectOffset_INTERNAL_CALL_Add)},
    {"OvanaEngine.RectOffset::INTERNAL_CALL_Remove", InternalCall(&RectOffset_INTERNAL_CALL_Remove)},
};
} // namespace

// The class name given here repeats the part of each row's name before the two colons, so a
// renamed class has to be changed in both places.
const InternalCallFamily kGUIStyleInternalCalls = MakeInternalCallFamily("OvanaEngine.GUIStyle", kGUIStyleCalls);
const InternalCallFamily kGUIStyleStateInternalCalls =
    MakeInternalCallFamily("OvanaEngine.GUIStyleState", kGUIStyleStateCalls);
const InternalCallFamily kRectOffsetInternalCalls = MakeInternalCallFamily("OvanaEngine.RectOffset", kRectOffsetCalls);
