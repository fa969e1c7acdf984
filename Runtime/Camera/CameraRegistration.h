#pragma once
// The entry functions of this area's classes, and the area's module record
// for the app shell's module table.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kCameraEntries[];
extern const int kCameraEntryCount;
// The area's module: SceneSettings (which makes the scene registry),
// LODGroup (which makes the LOD manager), RenderSettings (which makes the
// light manager, and the built-in textures with the graphics) and Light; the registry's frame steps in the
// loop's steps 8 and 36; and the scene registry's, the capture's and the GUI
// textures' services (CameraServices.h).
extern const EngineModule kCameraModule;
