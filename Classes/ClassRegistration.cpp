#include "Classes/ClassRegistration.h"

#include <vector>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/FontBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/CursorSource.h"
#include "Runtime/GfxDevice/GUIRepaint.h"
#include "Runtime/GfxDevice/GUITextureDrawing.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/GfxDevice/MovieTextureServices.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/Filters/Mesh/PhysicsCookingKit.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Input/InputSource.h"
#include "Runtime/Shaders/MaterialShaderHost.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamFileOpener.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Misc/PreloadRegistration.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Shaders/Asset/ShadersRegistration.h"
#include "Runtime/Utilities/LogAssert.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginRegistration.h"

namespace
{
const ClassEntryFunction kGraphicsEntries[] = {&RegisterClass_Transform};
const EngineModule kGraphicsModule = {"Graphics", kGraphicsEntries,
                                      sizeof(kGraphicsEntries) / sizeof(kGraphicsEntries[0]), nullptr, nullptr};

// One row per area, lowest first; a new area adds its row.
const EngineModule* const kModules[] = {
    &kBaseClassesModule, &kGraphicsModule, &kInputModule,   &kGameCodeModule,   &kMiscModule,
    &kGfxDeviceModule,   &kFiltersModule,  &kFontModule, &kCameraModule,  &kPreloadModule,   &kWebPluginModule, &kIMGUIModule,
    &kMonoModule,        &kShadersModule,
    // The script bindings, one library per area, above the areas and the host.
    &kObjectBindingsModule, &kFontBindingsModule, &kRenderBindingsModule, &kGUIBindingsModule,
};
const int kModuleCount = sizeof(kModules) / sizeof(kModules[0]);

const std::vector<ClassEntryFunction>& AllEntries()
{
    static const std::vector<ClassEntryFunction> entries = [] {
        std::vector<ClassEntryFunction> all;
        for (const EngineModule* module : kModules)
            all.insert(all.end(), module->classEntries, module->classEntries + module->classEntryCount);
        return all;
    }();
    return entries;
}

struct ServiceRow
{
    const char* name;
    bool (*isInstalled)();
};

// A NullGfxDevice stands for a player without a graphics context.
bool IsRealGfxDevice()
{
    return IsGfxDevice() && dynamic_cast<NullGfxDevice*>(&GetGfxDevice()) == nullptr;
}

// Every service behind an interface with a Null implementation.
const ServiceRow kServices[] = {
    {"scripting host", &IsScriptingHostInstalled},
    {"shader runtime", &IsShaderRuntimeInstalled},
    {"textures", &IsTextureServicesInstalled},
    {"movie textures", &IsMovieTextureServicesInstalled},
    {"renderers", &IsRendererServicesInstalled},
    {"LOD and scene registry", &IsSceneRegistryServicesInstalled},
    {"capture", &IsCaptureServicesInstalled},
    {"GUI textures", &IsGUITextureDrawingInstalled},
    {"cursor", &IsCursorSourceInstalled},
    {"lightmaps", &IsLightmapServicesInstalled},
    {"GUI repaint", &IsGUIRepaintInstalled},
    {"camera scripts", &IsCameraScriptServicesInstalled},
    {"GUI scripts", &IsGUIScriptServicesInstalled},
    {"audio scripts", &IsAudioScriptServicesInstalled},
    {"mesh batches", [] { return IsBatchGroupRendererInstalled(kRendererMesh); }},
    {"particle batches", [] { return IsBatchGroupRendererInstalled(kRendererParticleSystem); }},
    {"render manager query", &IsRenderManagerQueryInstalled},
    {"skybox material", &IsSkyboxMaterialSourceInstalled},
    {"depth texture shaders", &IsDepthTextureShadersInstalled},
    {"material shaders", &IsMaterialShaderHostInstalled},
    {"physics cooking", &IsPhysicsSDKInstalled},
    {"primitive colliders", &IsPrimitiveCollidersInstalled},
    {"web stream files", &IsWebStreamFileOpenerInstalled},
    {"touch input", &IsInputSourceInstalled},
    {"game object hierarchy", &IsGameObjectHierarchyInstalled},
    {"application shell", &IsApplicationShellInstalled},
    {"level loader", &IsLevelLoaderInstalled},
    {"graphics device", &IsRealGfxDevice},
};
} // namespace

const ClassEntryFunction* GetPlayerClassEntries()
{
    return AllEntries().data();
}

int GetPlayerClassEntryCount()
{
    return static_cast<int>(AllEntries().size());
}

const EngineModule* const* GetPlayerModules()
{
    return kModules;
}

int GetPlayerModuleCount()
{
    return kModuleCount;
}

void InstallPlayerModules()
{
    for (const EngineModule* module : kModules)
    {
        if (module->install != nullptr)
            module->install();
        // Registered when the runtime starts (after the install).
        AddInternalCallFamilies(module->internalCallFamilies, module->internalCallFamilyCount);
    }
}

void UninstallPlayerModules()
{
    for (int i = kModuleCount - 1; i >= 0; --i)
        if (kModules[i]->uninstall != nullptr)
            kModules[i]->uninstall();
}

void InstallPlayerScriptBindings()
{
    for (const EngineModule* module : kModules)
    {
        if (module->internalCallFamilyCount == 0)
            continue;
        if (module->install != nullptr)
            module->install();
        AddInternalCallFamilies(module->internalCallFamilies, module->internalCallFamilyCount);
    }
}

void UninstallPlayerScriptBindings()
{
    for (int i = kModuleCount - 1; i >= 0; --i)
        if (kModules[i]->internalCallFamilyCount > 0 && kModules[i]->uninstall != nullptr)
            kModules[i]->uninstall();
}

void ReportPlayerServices()
{
    for (const ServiceRow& service : kServices)
        PrintfConsole("Service %s: %s\n", service.name, service.isInstalled() ? "real" : "Null");
}
