#pragma once
// The immediate-mode GUI's module: no classes; its install puts the event
// dispatch and the repaint into the player loop and fills the script
// component's GUI hooks.

#include "Runtime/BaseClasses/EngineModule.h"

extern const EngineModule kIMGUIModule;

// What the script component's GUI hooks are filled with (tests install it too).
void InstallIMGUI();
void UninstallIMGUI();
