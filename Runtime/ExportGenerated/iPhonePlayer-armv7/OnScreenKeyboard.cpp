// The on-screen keyboard families: OvanaEngine.TouchScreenKeyboard and the
// legacy OvanaEngine.iPhoneKeyboard. Each managed keyboard keeps the address
// of its native record in its first field, 0 once destroyed; the shell owns
// the keyboard itself.
//
// Sections: records; TouchScreenKeyboard; iPhoneKeyboard; the tables.

#include <cstdint>
#include <new>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// ---- Records ---------------------------------------------------------------------------------------
OnScreenKeyboardRecord* GetKeyboardRecord(MonoObject* self)
{
    return static_cast<OnScreenKeyboardRecord*>(GetNativePointerField(self));
}

// Frees the record's text and the record, and clears the managed field.
// Runs on the runtime's finaliser thread and touches only this record.
void DestroyKeyboard(MonoObject* self)
{
    OnScreenKeyboardRecord* record = GetKeyboardRecord(self);
    if (record == nullptr)
        return;
    GetApplicationShell().DestroyKeyboardRecord(*record);
    delete record;
    SetNativePointerField(self, nullptr);
}

// ---- TouchScreenKeyboard -----------------------------------------------------------------------------
// TouchScreenKeyboard_InternalConstructorHelperArguments, passed by value; the
// two string references are pointer-sized.
struct KeyboardConstructorArguments
{
    MonoString* text;
    MonoString* textPlaceholder;
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

void TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self, KeyboardConstructorArguments arguments)
{
    if (self == nullptr)
        return;
    OnScreenKeyboardRecord* record = new (std::nothrow) OnScreenKeyboardRecord();
    if (record != nullptr)
    {
        GetApplicationShell().CreateKeyboard(*record, ScriptingStringToUTF8(arguments.text),
                                             static_cast<int>(arguments.keyboardType), arguments.autocorrection != 0,
                                             arguments.multiline != 0, arguments.secure != 0, arguments.alert != 0,
                                             ScriptingStringToUTF8(arguments.textPlaceholder));
    }
    SetNativePointerField(self, record);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    OnScreenKeyboardRecord* record = GetKeyboardRecord(self);
    return CreateScriptingString(record != nullptr ? GetApplicationShell().GetKeyboardText(*record) : std::string());
}

// There is one on-screen keyboard: every keyboard object reads its flag.
MonoBoolean TouchScreenKeyboard_get_done(MonoObject* self)
{
    return GetKeyboardRecord(self) != nullptr && GetApplicationShell().IsKeyboardDone();
}

void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    DestroyKeyboard(self);
}

// ---- iPhoneKeyboard --------------------------------------------------------------------------------------
void iPhoneKeyboard_Destroy(MonoObject* self)
{
    DestroyKeyboard(self);
}

// ---- The tables -------------------------------------------------------------------------------------------
const InternalCallEntry kTouchScreenKeyboardCalls[] = {
    {"OvanaEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
     InternalCall(&TouchScreenKeyboard_InternalConstructorHelper)},
    {"OvanaEngine.TouchScreenKeyboard::get_text", InternalCall(&TouchScreenKeyboard_get_text)},
    {"OvanaEngine.TouchScreenKeyboard::get_done", InternalCall(&TouchScreenKeyboard_get_done)},
    {"OvanaEngine.TouchScreenKeyboard::Destroy", InternalCall(&TouchScreenKeyboard_Destroy)},
};

const InternalCallEntry kiPhoneKeyboardCalls[] = {
    {"OvanaEngine.iPhoneKeyboard::Destroy", InternalCall(&iPhoneKeyboard_Destroy)},
};
}

const InternalCallFamily kTouchScreenKeyboardInternalCalls =
    MakeInternalCallFamily("OvanaEngine.TouchScreenKeyboard", kTouchScreenKeyboardCalls);
const InternalCallFamily kiPhoneKeyboardInternalCalls =
    MakeInternalCallFamily("OvanaEngine.iPhoneKeyboard", kiPhoneKeyboardCalls);
