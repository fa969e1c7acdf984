// The event family (OvanaEngine.Event): the script class's record is a
// NativeGUIEvent whose address is the wrapper's first field (an IntPtr). A
// record made by Init or InitCopy belongs to the wrapper; one given to
// InitPtr belongs to whoever made it, and the managed finalizer leaves it.
//
// Sections: records; life; fields; the GUI's current event.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/NativeGUIEvent.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// ---- Records ---------------------------------------------------------------------------------
NativeGUIEvent* GetRecord(MonoObject* self)
{
    // The field holds a bare address, so the cast relies on whoever stored it having stored a
    // NativeGUIEvent. The result can be null, for example after Cleanup. Cleanup accepts that,
    // while the field accessors go through Record.
    return static_cast<NativeGUIEvent*>(GetNativePointerField(self));
}

// Raises the null-reference exception for a null event or record.
NativeGUIEvent& Record(MonoObject* self)
{
    NativeGUIEvent* record = GetRecord(self);
    if (record == nullptr)
        RaiseNullException("%s", "");
    // Returning a reference lets the accessors skip their own null tests. That holds only because
    // the raise above does not come back here.
    return *record;
}

// ---- Life -------------------------------------------------------------------------------------------
void Event_Init(MonoObject* self)
{
    // The old field value is overwritten without being looked at, so this call is for a wrapper
    // that has no record of its own yet.
    SetNativePointerField(self, new NativeGUIEvent());
}

// The source record is resolved before anything is allocated or stored, so a copy from an event
// without a record raises and leaves this wrapper as it was.
void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    const NativeGUIEvent& source = Record(other);
    SetNativePointerField(self, new NativeGUIEvent(source));
}

// Only the address is stored. Writes through this wrapper change the owner's record, and the
// record has to outlive the wrapper's use of it.
void Event_InitPtr(MonoObject* self, void* record)
{
    SetNativePointerField(self, record);
}

// Deletes whatever the field points at, as nothing here records where it came from. It must
// therefore be called only for records made by Init or InitCopy.
void Event_Cleanup(MonoObject* self)
{
    NativeGUIEvent* record = GetRecord(self);
    if (record == nullptr)
        return;
    // Cleared before the delete, so a second Cleanup finds null and returns, and a later field
    // access raises instead of reading freed memory.
    SetNativePointerField(self, nullptr);
    delete record;
}

// ---- Fields ------------------------------------------------------------------------------------------
template <class T, T NativeGUIEvent::*Field>
T Get(MonoObject* self)
{
    // The field is a template argument, so each field gets its own plain function whose address
    // can go into the table.
    return Record(self).*Field;
}

template <class T, T NativeGUIEvent::*Field>
void Set(MonoObject* self, T value)
{
    // Writes into the shared record, so other wrappers of the same address see the new value too.
    Record(self).*Field = value;
}

// Characters and key codes cross as 32-bit values; the record keeps 16 bits.
template <uint16_t NativeGUIEvent::*Field>
int32_t GetUnit(MonoObject* self)
{
    // The 16-bit value is unsigned, so 0xFFFF comes back as 65535 and not as -1.
    return Record(self).*Field;
}

template <uint16_t NativeGUIEvent::*Field>
void SetUnit(MonoObject* self, int32_t value)
{
    // Only the low 16 bits are kept: 65 is stored as 65, while 0x10041 is stored as 0x0041.
    Record(self).*Field = static_cast<uint16_t>(value);
}

template <Vector2f NativeGUIEvent::*Field>
void GetVector(MonoObject* self, Vector2f* out)
{
    *out = Record(self).*Field;
}

template <Vector2f NativeGUIEvent::*Field>
void SetVector(MonoObject* self, const Vector2f* value)
{
    // The vector comes in by pointer and is copied, so the caller's value is not needed after the
    // call.
    Record(self).*Field = *value;
}

void Event_Use(MonoObject* self)
{
    // Only the type changes. The position, button and other fields keep their values and can still
    // be read.
    Record(self).type = kGUIUsed;
}

// Gives the type as the GUI state sees it, while get_rawType reads the field directly. The record
// is resolved first, so an event without one raises even when there is no GUI state. Without a
// state the raw type is returned.
int32_t Event_get_type(MonoObject* self)
{
    const NativeGUIEvent& record = Record(self);
    GUIFrameState* state = GetGUIStatePtr();
    return state != nullptr ? GetGUIEventType(*state, record) : record.type;
}

int32_t Event_GetTypeForControl(MonoObject* self, int32_t controlID)
{
    const NativeGUIEvent& record = Record(self);
    GUIFrameState* state = GetGUIStatePtr();
    // The control ID matters only when there is a GUI state. Otherwise each control gets the raw
    // type.
    return state != nullptr ? GetGUIEventTypeForControl(*state, record, controlID) : record.type;
}

MonoString* Event_get_commandName(MonoObject* self)
{
    const NativeGUIEvent& record = Record(self);
    // A null name is replaced before the conversion, so the script gets a string and not null.
    return CreateScriptingString(record.commandName != nullptr ? record.commandName : "");
}

void Event_set_commandName(MonoObject* self, MonoString* name)
{
    // A null name is passed on as null and not converted. For other names the UTF-8 text is a
    // temporary that dies at the end of the statement, so its pointer is valid only during the
    // SetCommandName call.
    NativeGUIEvent& record = Record(self);
    if (name == nullptr)
        record.SetCommandName(nullptr);
    else
        record.SetCommandName(ScriptingStringToUTF8(name).c_str());
}

// ---- The GUI's current event ---------------------------------------------------------------------------
void Event_Internal_SetNativeEvent(void* record)
{
    // Takes the bare record address and not a wrapper, so no null-record exception is raised here.
    // Without a GUI state the call does nothing.
    if (GUIFrameState* state = GetGUIStatePtr())
        state->SetEvent(static_cast<NativeGUIEvent*>(record));
}

using E = NativeGUIEvent;
// The type given to Get or Set must be exactly the field's own type, since member pointers do not
// convert. The 16-bit character and key code therefore use GetUnit and SetUnit.
const InternalCallEntry kEventCalls[] = {
    {"OvanaEngine.Event::Init", InternalCall(&Event_Init)},
    {"OvanaEngine.Event::InitCopy", InternalCall(&Event_InitCopy)},
    {"OvanaEngine.Event::InitPtr", InternalCall(&Event_InitPtr)},
    {"OvanaEngine.Event::Cleanup", InternalCall(&Event_Cleanup)},
    {"OvanaEngine.Event::Internal_SetNativeEvent", InternalCall(&Event_Internal_SetNativeEvent)},
    {"OvanaEngine.Event::Use", InternalCall(&Event_Use)},
    {"OvanaEngine.Event::get_rawType", InternalCall(&Get<int32_t, &E::type>)},
    {"OvanaEngine.Event::get_type", InternalCall(&Event_get_type)},
    {"OvanaEngine.Event::GetTypeForControl", InternalCall(&Event_GetTypeForControl)},
    {"OvanaEngine.Event::set_type", InternalCall(&Set<int32_t, &E::type>)},
    {"OvanaEngine.Event::Internal_GetMousePosition", InternalCall(&GetVector<&E::mousePosition>)},
    {"OvanaEngine.Event::INTERNAL_CALL_Internal_SetMousePosition", InternalCall(&SetVector<&E::mousePosition>)},
    {"OvanaEngine.Event::Internal_GetMouseDelta", InternalCall(&GetVector<&E::delta>)},
    {"OvanaEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta", InternalCall(&SetVector<&E::delta>)},
    {"OvanaEngine.Event::get_button", InternalCall(&Get<int32_t, &E::button>)},
    {"OvanaEngine.Event::set_button", InternalCall(&Set<int32_t, &E::button>)},
    {"OvanaEngine.Event::get_modifiers", InternalCall(&Get<int32_t, &E::modifiers>)},
    {"OvanaEngine.Event::set_modifiers", InternalCall(&Set<int32_t, &E::modifiers>)},
    {"OvanaEngine.Event::get_pressure", InternalCall(&Get<float, &E::pressure>)},
    {"OvanaEngine.Event::set_pressure", InternalCall(&Set<float, &E::pressure>)},
    {"OvanaEngine.Event::get_clickCount", InternalCall(&Get<int32_t, &E::clickCount>)},
    {"OvanaEngine.Event::set_clickCount", InternalCall(&Set<int32_t, &E::clickCount>)},
    {"OvanaEngine.Event::get_character", InternalCall(&GetUnit<&E::character>)},
    {"OvanaEngine.Event::set_character", InternalCall(&SetUnit<&E::character>)},
    {"OvanaEngine.Event::get_keyCode", InternalCall(&GetUnit<&E::keyCode>)},
    {"OvanaEngine.Event::set_keyCode", InternalCall(&SetUnit<&E::keyCode>)},
    {"OvanaEngine.Event::get_commandName", InternalCall(&Event_get_commandName)},
    {"OvanaEngine.Event::set_commandName", InternalCall(&Event_set_commandName)},
};
}

// Placed after the table it is built from, as initialisation follows the order in the file.
const InternalCallFamily kEventInternalCalls = MakeInternalCallFamily("OvanaEngine.Event", kEventCalls);
