#pragma once
// The physics bindings: ray casts, colliders' switch and body, the box
// collider's centre and size, explosion forces; and the managed form of a
// collision report that script components hand their collision handlers.
// The module record carries the families; its install puts the collision
// conversion in the script component's slot.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kBoxColliderInternalCalls;
extern const InternalCallFamily kColliderInternalCalls;
extern const InternalCallFamily kRigidbodyInternalCalls;
extern const InternalCallFamily kPhysicsInternalCalls;

extern const EngineModule kPhysicsBindingsModule;
