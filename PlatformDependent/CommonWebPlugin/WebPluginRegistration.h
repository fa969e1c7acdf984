#pragma once
// The web plugin's module record: the loop's step 6 advances every live web
// stream, and the complete files of a memory stream open through the
// persistent manager.

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kWebPluginModule;
