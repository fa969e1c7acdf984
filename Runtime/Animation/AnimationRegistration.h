#pragma once
// The animation area's module: the abstract motion and the animation clip.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kAnimationEntries[];
extern const int kAnimationEntryCount;
extern const EngineModule kAnimationModule;
