#pragma once
// The preload area's classes and module record: it installs the level loader
// the player loads its first level through, and the loop's step 7.

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kPreloadModule;
