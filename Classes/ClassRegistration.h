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
// In table order; uninstall in reverse.
void InstallPlayerModules();
void UninstallPlayerModules();

// One log line per service, "Service <name>: real" or "...: Null".
void ReportPlayerServices();
