#pragma once
// The app shell's module: the first row of the player's module table. Its
// install puts the Linux shell in the application-shell slot and the
// native-to-script message queue on the player loop's shell-messages step.

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kAppShellModule;
