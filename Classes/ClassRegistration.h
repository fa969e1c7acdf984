#pragma once
// The player's module table: every area built into the player, with its
// native classes (the list the engine's start-up hands to RegisterAllClasses)
// and the services and hooks it installs; and the start-up report of which
// services are real and which are Null.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineModule.h"

const ClassEntryFunction* GetPlayerClassEntries();
int GetPlayerClassEntryCount();

const EngineModule* const* GetPlayerModules();
int GetPlayerModuleCount();
// Every module's internal-call families, class by class in the script
// interface's order: the order the runtime binds them in.
const InternalCallFamily* const* GetPlayerInternalCallFamilies(int& count);
// In table order; uninstall in reverse.
void InstallPlayerModules();
void UninstallPlayerModules();
// Only the modules that carry internal-call families (the script bindings):
// installed, and their families handed to the runtime before it starts; for
// the tools and tests that start the runtime without the player's other modules.
void InstallPlayerScriptBindings();
void UninstallPlayerScriptBindings();

// One log line per service, "Service <name>: real" or "...: Null".
void ReportPlayerServices();
