#pragma once
// The dynamics area's module: the physics manager and the rigidbody, and
// the physics kit over Bullet, installed before the classes start physics.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kDynamicsEntries[];
extern const int kDynamicsEntryCount;
extern const EngineModule kDynamicsModule;

// For the service report: the kit and the batched raycast are in place.
bool IsPhysicsKitServiceInstalled();
bool IsRaycastInterfaceInstalled();
