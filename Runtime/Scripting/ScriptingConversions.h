#pragma once
// Conversions between native values and managed strings, arrays and boxed
// values. Creating a string never gives null; short ASCII strings convert to
// UTF-8 without asking the runtime.

#include <cstdint>
#include <string>

#include "Runtime/Scripting/ScriptingTypes.h"

// Invalid UTF-8 gives the empty managed string.
MonoString* CreateScriptingString(const char* utf8);
MonoString* CreateScriptingString(const std::string& utf8);
MonoString* CreateScriptingStringWithLength(const char* utf8, int byteCount);
MonoString* CreateScriptingStringFromUTF16(const uint16_t* utf16);

// Null gives "".
std::string ScriptingStringToUTF8(MonoString* string);
// The allocation-free path of ScriptingStringToUTF8: strings of at most 256
// units, all below 0x80. False (out untouched) for any other string.
enum : int { kShortASCIIStringLimit = 256 };
bool ShortASCIIStringToUTF8(MonoString* string, std::string& out);

bool IsASCII(const uint16_t* units, int count);
// Copies while the units are below 0x80; false at the first that is not.
bool ConvertASCII(char* destination, const uint16_t* units, int count);

int GetScriptingArrayLength(MonoArray* array);
// 0 for null.
int GetScriptingArraySize(MonoArray* array);

// A class of the engine image that does not derive from OvanaEngine.MonoBehaviour.
bool IsBuiltinEngineClass(MonoClass* klass);
// The items field of a class-library List`1 instance type, else null.
MonoClassField* GetListItemsField(int typeCode, MonoType* type);
// False for null and for anything but a boxed boolean.
bool UnboxBoolean(MonoObject* object);
// Runs the parameterless constructor; an exception is logged without object.
void InvokeDefaultConstructorLogged(MonoObject* object);
MonoClass* TypeToClass(MonoType* type);
