#pragma once
// The classes the camera benchmarks run on (the object model, transforms,
// renderers, cameras and the unit-box renderer), registered once a process
// with the main thread's temporary memory, before any scene is made; extra
// classes (a benchmark's own managers and assets) register with them on the
// first call.

#include <initializer_list>

#include "Runtime/BaseClasses/ClassRegistry.h"

void StartCameraBenchmarkClasses(std::initializer_list<ClassEntryFunction> extra = {});
