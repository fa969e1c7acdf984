#pragma once
// The entry functions of this area's classes, and the area's module record
// for the app shell's module table.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kGameCodeEntries[];
extern const int kGameCodeEntryCount;
// The area's module: its classes; it installs no service.
extern const EngineModule kGameCodeModule;
