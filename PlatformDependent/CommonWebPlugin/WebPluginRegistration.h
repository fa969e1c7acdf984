#pragma once
// The web plugin's module record: the loop's step 6 advances every live web
// stream, the complete files of a memory stream open through the persistent
// manager, and downloads feed their web streams through it.

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kWebPluginModule;
