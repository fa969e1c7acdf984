#pragma once
// The Game Center service's module: installs the scripting bridge the
// service hands its results to, and the player loop's last step that
// delivers one queued notice a frame.

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kGameCenterModule;
