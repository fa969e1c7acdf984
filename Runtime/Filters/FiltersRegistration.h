#pragma once
// The entry functions of this area's classes, for the table the player hands
// to RegisterAllClasses.

#include "Runtime/BaseClasses/ClassRegistry.h"

extern const ClassEntryFunction kFiltersEntries[];
extern const int kFiltersEntryCount;
