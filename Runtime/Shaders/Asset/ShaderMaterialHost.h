#pragma once
// What materials ask of their shaders, answered by the shader asset: the
// default shader object in place of a missing shader, sheets from the
// shader's declared properties, its queue and passes, and the texture half
// of the sheets. The shaders' module installs it.

#include "Runtime/Shaders/MaterialShaderHost.h"

MaterialShaderHost& GetShaderMaterialHost();
