#pragma once
// The scripting host as the app shell plugs it in: starts the managed runtime
// on the data folder's "Managed" folder and connects the runtime to the
// engine's hooks (wrapper handles, the runtime's shutdown at quit).
//
// Call InstallMonoModule after the shell's own player services are set and
// before the engine starts; UninstallMonoModule after the player has shut down.

#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"

// False when the runtime cannot be started (the shell then ends the process).
bool InstallMonoModule(const std::string& dataFolder);
void UninstallMonoModule();

// This area's classes, for the player's class table.
extern const ClassEntryFunction kMonoEntries[];
extern const int kMonoEntryCount;

// The handles and wrapper clearing the object model uses, over the runtime.
const struct ScriptingObjectHooks& GetManagedWrapperHooks();
