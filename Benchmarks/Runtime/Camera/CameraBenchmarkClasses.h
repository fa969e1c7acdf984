#pragma once
// The classes the camera benchmarks run on (the object model, transforms,
// renderers, cameras and the unit-box renderer), registered once a process
// with the main thread's temporary memory, before any scene is made.

void StartCameraBenchmarkClasses();
