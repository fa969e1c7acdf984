/*
 * Both functions go through the material shader host, one to find a shader's parsed form, the
 * other to apply a pass with a material's properties.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialShaderHost.h"

const Prismoda::IntShader* GetRuntimeShaderOf(Object* shader)
{
    return shader != nullptr ? GetMaterialShaderHost().GetRuntimeShader(*shader) : nullptr;
}

const ChannelAssigns* SetPassWithShader(Material& material, int pass, Object& shader, int subShader)
{
    return GetMaterialShaderHost().SetPass(shader, subShader, pass, material.GetProperties());
}
