#include "Runtime/Shaders/Asset/ShadersRegistration.h"

#include <vector>

#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderingServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Asset/DepthTextureShaderHooks.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/WindZoneList.h"

const ClassEntryFunction kShadersEntries[] = {&RegisterClass_Shader, &RegisterClass_ScriptMapper};
const int kShadersEntryCount = sizeof(kShadersEntries) / sizeof(kShadersEntries[0]);

namespace
{
class ShaderRenderingServices : public CameraRenderingServices
{
public:
    void InitializeShaders() override { Prismoda::InitializePrismoda(); }
    void CreateDefaultShader() override { Shader::GetDefault(); }
    void DeleteShaderRuntime() override { CleanupDefaultShader(); }
    Shader* FindShaderByName(const char* name) override
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(name) : nullptr;
    }
    bool IsShaderSupported(const Shader& shader) override { return shader.IsSupported(); }
    // Every material's sheet goes before the shader system's globals do.
    void DropMaterialShaderCaches() override
    {
        std::vector<Object*> materials;
        Object::FindObjectsOfType(kMaterialClassID, &materials);
        for (Object* material : materials)
            static_cast<Material*>(material)->ReleaseProperties();
    }
    // The grab passes' textures go with the pool's; they are not returned.
    void DestroyPooledRenderTextures() override
    {
        Prismoda::ForgetGrabTextures();
        CameraRenderingServices::DestroyPooledRenderTextures();
    }
};

ShaderRenderingServices gRenderingServices;

void InstallShaders()
{
    RegisterWindZoneListExitHandler();
    SetRenderingServices(&gRenderingServices);
    SetGfxResourceReloadHandler(kGfxReloadShaders, &ReloadAllShaders);
    SetMaterialShaderHost(&GetShaderMaterialHost());
    SetDepthTextureShaders(&GetDepthTextureShaderHooks());
}

void UninstallShaders()
{
    SetDepthTextureShaders(nullptr);
    SetMaterialShaderHost(nullptr);
    SetGfxResourceReloadHandler(kGfxReloadShaders, nullptr);
    SetRenderingServices(&GetCameraRenderingServices());
}
} // namespace

const EngineModule kShadersModule = {"Shaders", kShadersEntries, kShadersEntryCount, &InstallShaders,
                                     &UninstallShaders};
