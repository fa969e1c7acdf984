#include "Runtime/Camera/RenderSettingsSkybox.h"

#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialShaderHost.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
class MaterialSkybox : public SkyboxMaterial
{
public:
    int GetPassCount() override { return material->GetPassCount(); }
    const ChannelAssigns& SetPass(int pass) override
    {
        const ChannelAssigns* channels = material->SetPass(pass);
        return channels != nullptr ? *channels : m_NoChannels;
    }

    Material* material = nullptr;

private:
    ChannelAssigns m_NoChannels;
};

MaterialSkybox gSkybox;
// The material last found unusable, so the message is not repeated every frame.
int gReportedMaterialID = 0;

// Empty when the material can be drawn, else what is wrong with it. A
// missing shader would otherwise draw the default shader's colour over the
// sky, and a missing texture the shader's default texture.
std::string WhatIsMissing(const Material& material)
{
    for (const auto& entry : material.GetSavedProperties().texEnvs)
    {
        if (PPtr<Texture>(entry.second.texture.GetInstanceID()).Resolve() == nullptr)
            return std::string("its texture '") + entry.first.GetName() + "' is missing";
    }
    // Through the shader host: the camera area sees shaders as objects only.
    MaterialShaderHost& host = GetMaterialShaderHost();
    const int32_t shaderID = material.GetShaderReference().GetInstanceID();
    Object* shader = host.IsResolvable(shaderID) ? host.ResolveShader(shaderID) : nullptr;
    if (shader == nullptr)
        return "its shader is missing";
    // A shader with nothing this device can draw runs as the default shader.
    Object* fallback = host.ResolveShader(0);
    const Prismoda::IntShader* runtime = host.GetRuntimeShader(*shader);
    if (runtime == nullptr || (fallback != nullptr && runtime == host.GetRuntimeShader(*fallback)))
        return std::string("its shader '") + shader->GetName() + "' is not supported";
    return std::string();
}
} // namespace

SkyboxMaterial* GetRenderSettingsSkybox()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    Material* material = settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
    if (material == nullptr)
        return nullptr;
    const std::string missing = WhatIsMissing(*material);
    if (!missing.empty())
    {
        if (gReportedMaterialID != material->GetInstanceID())
        {
            gReportedMaterialID = material->GetInstanceID();
            WarningStringObject("The skybox material '" + std::string(material->GetName()) + "' cannot be drawn: " +
                                    missing + "; the cameras clear to their background colour",
                                material->GetInstanceID());
        }
        return nullptr;
    }
    gReportedMaterialID = 0;
    gSkybox.material = material;
    return &gSkybox;
}
