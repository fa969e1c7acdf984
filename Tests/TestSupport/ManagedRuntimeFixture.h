#pragma once
// One managed runtime per test process: a data folder whose "Managed" folder
// holds the engine's image, the managed test assembly (OvanaTests.dll) and
// damaged images, the object model with MonoManager registered, and the
// runtime started on that folder. Link ovana_test_runtime and name the
// runtime a test file needs with OVANA_USE_MANAGED_RUNTIME (or
// OVANA_MANAGED_RUNTIME_SETUP) at namespace scope.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class MonoManager;

void UseManagedRuntime();
// The same with the real renderer, mesh and texture classes (the Filters
// area's) in place of the plain renderer stand-ins.
void UseManagedRuntimeWithRenderingClasses();
// The same with the physics area's classes (entries) in place of the
// collider stand-in.
void UseManagedRuntimeWithPhysicsClasses(const ClassEntryFunction* entries, int count);
// Further classes the process registers with the runtime's (a later area's,
// such as the shader asset); call before the runtime starts.
void AddManagedRuntimeClassEntries(const ClassEntryFunction* entries, int count);

// "Managed" images the fixture writes beside the real ones.
extern const char* const kTruncatedAssembly; // the first 1000 bytes of OvanaTests.dll
extern const char* const kEmptyAssembly;
extern const char* const kRandomAssembly;
extern const char* const kClippedAssembly;    // OvanaTests.dll without its last byte
extern const char* const kTestAssembly;      // OvanaTests.dll

// The manager in slot 5, with the engine image, the reserved entry and the
// test assembly loaded (made at the first call).
MonoManager& GetTestMonoManager();
// A manager outside the slot with these names, not yet loaded; the caller destroys it.
MonoManager* CreateMonoManager(const std::vector<std::string>& names);

MonoClass* GetTestClass(const char* name); // in namespace OvanaTests

#define OVANA_MANAGED_RUNTIME_JOIN_(a, b) a##b
#define OVANA_MANAGED_RUNTIME_JOIN(a, b) OVANA_MANAGED_RUNTIME_JOIN_(a, b)
// At namespace scope: runs the set-up (calls of the functions above, in
// their order) while the test process starts, before any test. Each use
// makes an initialiser of a name of its own, so test files that are compiled
// together as one unit (cmake/OvanaTargets.cmake) each keep their set-up.
#define OVANA_MANAGED_RUNTIME_SETUP(...) \
    static const bool OVANA_MANAGED_RUNTIME_JOIN(gManagedRuntimeSetup, __COUNTER__) = ((__VA_ARGS__), true)
// The plain runtime, for a test file that needs no further classes.
#define OVANA_USE_MANAGED_RUNTIME() OVANA_MANAGED_RUNTIME_SETUP(UseManagedRuntime())
