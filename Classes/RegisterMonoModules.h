#pragma once
// The managed images registered before the runtime starts. The Linux player
// compiles its managed code as it runs (no ahead-of-time images), so none is
// registered; the gyroscope stays unused.

// True once the shell asks the motion sensors for gyroscope updates; never here.
bool IsGyroscopeUsed();

void RegisterMonoModules();
