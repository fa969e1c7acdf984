#pragma once
// The stored forms of the script GUI's wrapped native values, rect offsets
// and GUI styles, as fields and array elements of script classes.

#include "Runtime/Mono/MonoBehaviourSerialization.h"

extern const ScriptWrappedNativeTransfer kScriptRectOffsetTransfer;
extern const ScriptWrappedNativeTransfer kScriptGUIStyleTransfer;
