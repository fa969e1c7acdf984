/*
 * Plugs the shader system into the engine through the module record at the end, which carries the
 * class entries and an install and uninstall pair. Installing hands out one static runtime object,
 * a reload handler, the material host and the depth texture hooks, and callers then reach shaders
 * through those interfaces. The runtime object adds no fields of its own: its calls go on to the
 * shader classes or to Prismoda. Uninstalling clears the same slots in reverse order.
 */
#include "Runtime/Shaders/Asset/ShadersRegistration.h"

#include <vector>

#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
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
class AssetShaderRuntime : public ShaderRuntime
{
public:
    void InitializeShaders() override { Prismoda::InitializePrismoda(); }
    void CreateDefaultShader() override { Shader::GetDefault(); }
    void DeleteShaderRuntime() override { CleanupDefaultShader(); }
    Shader* FindShaderByName(const char* name) override
    {
        // The registry may be absent, and a name then counts as not found.
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(name) : nullptr;
    }
    bool IsShaderSupported(const Shader& shader) override { return shader.IsSupported(); }
    // Every material's sheet goes before the shader system's globals do.
    void DropMaterialShaderCaches() override
    {
        std::vector<Object*> materials;
        // The search is by the material class ID, which is what makes the cast below valid. A
        // material that lives on stays usable, since its sheet is built again when next asked for.
        Object::FindObjectsOfType(kMaterialClassID, &materials);
        for (Object* material : materials)
            static_cast<Material*>(material)->ReleaseProperties();
    }
    void ForgetGrabTextures() override { Prismoda::ForgetGrabTextures(); }
    // The shader system keeps no state of a world beyond the materials'
    // sheets and the grab textures, which go through their own operations.
    void ResetShaderState() override {}
};

AssetShaderRuntime gShaderRuntime;

void InstallShaders()
{
    RegisterWindZoneListExitHandler();
    // Only the address is handed over, so the object has to be a static one that outlives the
    // installation.
    SetShaderRuntime(&gShaderRuntime);
    SetGfxResourceReloadHandler(kGfxReloadShaders, &ReloadAllShaders);
    SetMaterialShaderHost(&GetShaderMaterialHost());
    SetDepthTextureShaders(&GetDepthTextureShaderHooks());
}

void UninstallShaders()
{
    SetDepthTextureShaders(nullptr);
    SetMaterialShaderHost(nullptr);
    SetGfxResourceReloadHandler(kGfxReloadShaders, nullptr);
    SetShaderRuntime(nullptr);
}
} // namespace

const EngineModule kShadersModule = {"Shaders", kShadersEntries, kShadersEntryCount, &InstallShaders,
                                     &UninstallShaders};
