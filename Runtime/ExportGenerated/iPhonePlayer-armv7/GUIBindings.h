#pragma once
// The GUI's bindings: event records, styles, style states and offsets, the
// contents its calls read, its state, controls, utilities, clip stack, windows
// and settings; the stored forms of script fields of GUI types.
// The module record carries the families; the app shell hands them to the
// scripting runtime before it starts.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kEventInternalCalls;
extern const InternalCallFamily kGUIStyleInternalCalls;
extern const InternalCallFamily kGUIStyleStateInternalCalls;
extern const InternalCallFamily kRectOffsetInternalCalls;
extern const InternalCallFamily kGUIUtilityInternalCalls;
extern const InternalCallFamily kGUIClipInternalCalls;
extern const InternalCallFamily kGUIInternalCalls;
extern const InternalCallFamily kGUIWindowInternalCalls;
extern const InternalCallFamily kGUISettingsInternalCalls;
// The window list runs script window functions and reads script styles through these.
void InstallGUIWindowScriptCalls();
void UninstallGUIWindowScriptCalls();

extern const EngineModule kGUIBindingsModule;
