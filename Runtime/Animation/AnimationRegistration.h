#pragma once
// The animation area's module: the abstract motion, the animation clip and the Animation component.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kAnimationEntries[];
extern const int kAnimationEntryCount;
extern const EngineModule kAnimationModule;
