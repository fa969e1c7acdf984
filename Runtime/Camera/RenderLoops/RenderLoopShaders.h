#pragma once
// What the render loops read of a shader object: its parsed sub-shaders and
// passes (through the material's shader host), and drawing one pass of a
// shader with a material's values.

#include "External/prismoda/Library/Runtime/IntShader.h"

class ChannelAssigns;
class Material;
class Object;

// Null for a null shader or one without a parsed form.
const Prismoda::IntShader* GetRuntimeShaderOf(Object* shader);
// Applies pass of the sub-shader of shader with the material's sheet; null
// when the pass draws nothing.
const ChannelAssigns* SetPassWithShader(Material& material, int pass, Object& shader, int subShader);
