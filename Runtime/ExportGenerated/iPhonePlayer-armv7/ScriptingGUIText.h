#pragma once
// The GUI's text (UTF16String) to and from managed strings, for the GUI's bindings.

#include "Runtime/Scripting/ScriptingTypes.h"

class UTF16String;
// Null (no managed string) for an empty text; the managed string ends before a code unit 0.
MonoString* UTF16StringToScriptingString(const UTF16String& text);
// Borrows the string's characters for the current internal call only (the
// runtime moves strings); null or empty gives the empty text.
void AssignScriptingStringNoCopy(UTF16String& text, MonoString* string);
