#pragma once
// The script value types that internal calls read and write in place, checked
// against the engine records they stand for once the engine image is loaded:
// a field at another offset, or a type of another size, would have the
// engine write past or beside the managed value.

#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

// One line per difference ("OvanaEngine.Vector3: field z at 12, the engine has
// 8"); empty when every layout matches.
std::vector<std::string> FindScriptValueTypeLayoutDifferences(MonoImage* engineImage);
// Logs each difference as an error; true when there is none.
bool CheckScriptValueTypeLayouts(MonoImage* engineImage);
