#pragma once
// The stored forms of the script GUI's wrapped native values, rect offsets
// and GUI styles, as fields and array elements of script classes. The GUI's
// bindings module adds the rows to the script serialization's table.

#include "Runtime/Mono/MonoBehaviourSerialization.h"

extern const ScriptWrappedNativeTransfer kScriptRectOffsetTransfer;
extern const ScriptWrappedNativeTransfer kScriptGUIStyleTransfer;

void InstallScriptGUIValueTransfers();
void UninstallScriptGUIValueTransfers();
