#pragma once
// The entry functions of this area's classes.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kInputEntries[];
extern const int kInputEntryCount;
// The area's module record is Module/InputModule.h (it installs loop hooks).
