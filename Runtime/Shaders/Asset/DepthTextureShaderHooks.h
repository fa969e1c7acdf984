#pragma once
// What the cameras' depth-texture passes use of the shaders: a shader found
// by name in the build's shader map, counted as missing when unsupported,
// and the render loops' replacement drawing with it.

class DepthTextureShaders;

DepthTextureShaders& GetDepthTextureShaderHooks();
