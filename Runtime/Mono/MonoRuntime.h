#pragma once
// Starting and stopping the embedded managed runtime, and the process-wide
// state the script manager shares with the rest of the scripting host.
//
// Sections: start-up and shutdown; internal calls; compiled code; platform
// assemblies.

#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

// ---- Start-up and shutdown ---------------------------------------------------------------
// Prints each assembly folder, points the runtime at the installed class
// library, puts the folders on the assembly search path, creates the root
// domain "Ovana Root Domain" and registers the internal calls added before
// (AddInternalCalls, AddInternalCallFamilies). False when the root domain
// cannot be made. Once per process.
bool InitializeMono(const std::vector<std::string>& assemblyFolders, const std::string& configFolder);
// Once, after the engine is cleaned up; the runtime cannot be started again.
void CleanupMono();
// Between a successful InitializeMono and CleanupMono.
bool IsManagedRuntimeRunning();

// ---- Internal calls -------------------------------------------------------------------------
struct InternalCallEntry
{
    const char* name; // "Namespace.Class::Method"
    const void* function;
};
// A table of calls outside the script interface (tests' own images), kept
// (not copied) for InitializeMono; registered at once when the runtime runs.
void AddInternalCalls(const InternalCallEntry* entries, int count);

// One binding family: the calls of one script class. Each area's bindings
// library defines its families and lists them in its module record
// (EngineModule.h); the app shell hands them here.
struct InternalCallFamily
{
    const char* name; // "Namespace.Class"
    const InternalCallEntry* entries;
    int count;
};
// As AddInternalCalls, family by family; a family added before is not added again.
void AddInternalCallFamilies(const InternalCallFamily* const* families, int count);

// ---- Compiled code ---------------------------------------------------------------------------
// The app shell marks the managed images as ready for direct calls; until
// then no method handle gets a direct entry.
void SetManagedImagesRegisteredForDirectCalls(bool registered);
// The method's native entry, called as entry(target, &exception): the
// runtime's unmanaged thunk (this runtime compiles at run time, so there is no
// ahead-of-time code to look up). Null unless the images are marked.
void* GetCompiledCode(MonoDomain* domain, MonoMethod* method);

// ---- Platform assemblies -----------------------------------------------------------------------
const std::vector<std::string>& GetPlatformAssemblyFolders();
// Also prints whether it is one, as the runtime's platform callback does.
bool IsPlatformAssembly(const char* path);
