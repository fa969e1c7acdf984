#pragma once
// The font's bindings: character records, names and glyph requests.
// The module record carries the families; the app shell hands them to the
// scripting runtime before it starts.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kFontInternalCalls;

extern const EngineModule kFontBindingsModule;
