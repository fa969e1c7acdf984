#pragma once
// The input area's module record for the app shell's module table: the
// area's classes, and the loop hooks that run the input manager's frame
// (process input, end of frame, reset of the axes).

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kInputModule;
