#pragma once
// The shader area's module: the Shader asset and the shader name registry
// (global manager slot 4); as the shader runtime (ShaderRuntime.h), the
// shader system's start-up, the default shader object, the clean-up of the
// default runtime shader and the built-in shaders by name; the device's shader reload; the shaders
// of the cameras' depth textures; and the wind zone list's exit handler.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kShadersEntries[];
extern const int kShadersEntryCount;
extern const EngineModule kShadersModule;
