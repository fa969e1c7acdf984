#pragma once
// The entry functions of this area's classes, for the table the player hands
// to RegisterAllClasses, and the start-up steps of the object model in order.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kBaseClassesEntries[];
extern const int kBaseClassesEntryCount;

// InitializeAllClasses, the message IDs, the manager slot class IDs and the
// default tags and layers, in the start-up order.
void InitializeObjectModel();
// The area's module: its classes; it installs no service.
extern const EngineModule kBaseClassesModule;
