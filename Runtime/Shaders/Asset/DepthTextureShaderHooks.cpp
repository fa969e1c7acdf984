/*
 * Finds a shader by name for the depth-texture passes and draws a list of nodes with it, through
 * one shared object without state of its own.
 */
#include "Runtime/Shaders/Asset/DepthTextureShaderHooks.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/ReplacementShaderRendering.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"

namespace
{
class AssetDepthTextureShaders : public DepthTextureShaders
{
public:
    // An unsupported shader counts as missing, so its pass is skipped.
    Shader* FindShader(const char* name) override
    {
        // With no mapper, a name gives null just as an unknown one does, so callers have one case
        // to handle.
        const ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
        return shader != nullptr && shader->IsSupported() ? shader : nullptr;
    }
    void RenderReplacement(Camera&, Shader& shader, const char* tag, VisibleNodes& nodes) override
    {
        // The camera is not used; the nodes, shader and tag are passed on.
        RenderSceneShaderReplacement(nodes, shader, tag);
    }
};

AssetDepthTextureShaders gDepthTextureShaders;
} // namespace

DepthTextureShaders& GetDepthTextureShaderHooks()
{
    return gDepthTextureShaders;
}
