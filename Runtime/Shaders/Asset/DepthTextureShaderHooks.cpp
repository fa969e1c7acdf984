#include "Runtime/Shaders/Asset/DepthTextureShaderHooks.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/ReplacementShaderRendering.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"

namespace
{
// An unsupported shader counts as missing, so its pass is skipped.
Shader* FindSupportedShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

void RenderWithReplacement(Camera&, Shader& shader, const char* tag, VisibleNodes& nodes)
{
    RenderSceneShaderReplacement(nodes, shader, tag);
}

const DepthTextureShaders kHooks = {&FindSupportedShader, &RenderWithReplacement};
} // namespace

const DepthTextureShaders& GetDepthTextureShaderHooks()
{
    return kHooks;
}
