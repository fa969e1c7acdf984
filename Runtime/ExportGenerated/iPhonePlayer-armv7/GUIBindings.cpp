/*
 * Builds the GUI's module record from its call families and a pair of hooks, which set up the
 * window script calls and the value transfers and take them down again.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptGUIValueTransfers.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kEventInternalCalls,
    &kGUIStyleInternalCalls,
    &kGUIStyleStateInternalCalls,
    &kRectOffsetInternalCalls,
    &kGUIUtilityInternalCalls,
    &kGUIClipInternalCalls,
    &kGUIInternalCalls,
    &kGUIWindowInternalCalls,
    &kGUISettingsInternalCalls,
};

void InstallGUIBindings()
{
    InstallGUIWindowScriptCalls();
    InstallScriptGUIValueTransfers();
}

void UninstallGUIBindings()
{
    // Undoes the install in reverse order, so a step added there needs its counterpart at the
    // mirrored place here.
    UninstallScriptGUIValueTransfers();
    UninstallGUIWindowScriptCalls();
}
} // namespace

const EngineModule kGUIBindingsModule = {"GUIBindings", nullptr, 0, &InstallGUIBindings, &UninstallGUIBindings,
                                         kFamilies, sizeof(kFamilies) / sizeof(kFamilies[0])};
