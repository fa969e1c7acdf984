#pragma once
// Engine start-up in two halves (without and with a graphics device), the
// global managers of "mainData" in their slots, the slot refill after level
// loads, and the tear-down of every engine object at quit.
//
// Sections: the class list; subsystem services; start-up; global managers;
// clean-up.

#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/GameManagerAssignment.h"

class LoadedObjectQueue;

// ---- The class list --------------------------------------------------------------------
// The app shell's table of every native class; InitializeEngineNoGraphics
// registers it. The table is not copied.
void SetNativeClassList(const ClassEntryFunction* entries, int count);

// ---- Subsystem services ------------------------------------------------------------------
// Start-up and clean-up work of subsystems above this layer goes through the
// render areas' services (ShaderRuntime.h, TextureServices.h, RendererServices.h) and the app shell
// (ApplicationShell.h); an uninstalled one does nothing.

// ---- Start-up ---------------------------------------------------------------------------------
bool InitializeEngineNoGraphics();
// Does its work once per process; later calls return true at once.
bool InitializeEngineGraphics();
// The job scheduler's workers that InitializeEngineGraphics makes: -1 (the
// default) one fewer than the usable cores, 0 every job on the main thread.
void SetJobWorkerCount(int workers);
bool IsEngineGraphicsInitialized();

// ---- Global managers ------------------------------------------------------------------------------
// Both leave error empty on success. The slot refill after a load is
// GameManagerAssignment.h's.
void PlayerPreloadGlobalManagers(std::string& error, const std::string& path);
void PlayerLoadGlobalManagers(std::string& error, const std::string& path);
void ValidateGlobalManagers(std::string& error);

// ---- Clean-up -----------------------------------------------------------------------------------
void CleanupEngine();
void DestroyWorld();
