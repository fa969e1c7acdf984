#include "Classes/ClassRegistration.h"

#include <vector>

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RenderingServices.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Misc/PreloadRegistration.h"
#include "Runtime/Mono/MonoModule.h"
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
    &kMonoModule,        &kShadersModule,  &kAnimationModule,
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
    {"rendering", &IsRenderingServicesInstalled},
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
        if (module->install != nullptr)
            module->install();
}

void UninstallPlayerModules()
{
    for (int i = kModuleCount - 1; i >= 0; --i)
        if (kModules[i]->uninstall != nullptr)
            kModules[i]->uninstall();
}

void ReportPlayerServices()
{
    for (const ServiceRow& service : kServices)
        PrintfConsole("Service %s: %s\n", service.name, service.isInstalled() ? "real" : "Null");
}
