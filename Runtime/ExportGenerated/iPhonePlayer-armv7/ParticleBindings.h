#pragma once
// The particle area's bindings: the legacy emitter's "emit" switch.
// The module record carries the family; the app shell hands it to the
// scripting runtime before it starts.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kParticleEmitterInternalCalls;

extern const EngineModule kParticleBindingsModule;
