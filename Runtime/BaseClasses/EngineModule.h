#pragma once
// One record per area of the engine: its classes for the class registry and
// the install and uninstall that put its services and hooks in place; for a
// bindings library, its internal-call families. The
// app shell's module table walks install in table order at start-up (before
// the engine registers the classes) and uninstall in reverse at shutdown.
// Each area defines its record in its <Area>Registration.cpp.

#include "Runtime/BaseClasses/ClassRegistry.h"

struct InternalCallFamily;

struct EngineModule
{
    const char* name;
    const ClassEntryFunction* classEntries;
    int classEntryCount;
    // Either may be null: an area with classes only.
    void (*install)();
    void (*uninstall)();
    // A bindings library's internal-call families (Runtime/Mono/MonoRuntime.h),
    // which the app shell hands to the scripting runtime; none elsewhere.
    const InternalCallFamily* const* internalCallFamilies = nullptr;
    int internalCallFamilyCount = 0;
};
