#pragma once
// The entry functions of this area's classes, and the area's module record
// for the app shell's module table.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kFiltersEntries[];
extern const int kFiltersEntryCount;
// The area's module: its classes (with the texture classes); the renderers'
// update in the loop's step 31, the skinning pass in step 32, and the
// textures', renderers' and lightmaps' services (FiltersServices.h).
extern const EngineModule kFiltersModule;
