// Sections: wrapper hooks; the module; class entries.

#include "Runtime/Mono/MonoModule.h"

#include "Runtime/BaseClasses/ScriptingObjectHooks.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

// ---- Wrapper hooks ------------------------------------------------------------------------
namespace
{
uint32_t NewPinnedHandle(ScriptingObjectPtr object)
{
    return ScriptingGCHandleNewPinned(ToMonoObject(object));
}

uint32_t NewWeakHandle(ScriptingObjectPtr object, bool trackResurrection)
{
    return mono_gchandle_new_weakref(ToMonoObject(object), trackResurrection);
}

ScriptingObjectPtr GetHandleTarget(uint32_t handle)
{
    return ToScriptingObject(ScriptingGCHandleGetTarget(handle));
}

void FreeHandle(uint32_t handle)
{
    ScriptingGCHandleFree(handle);
}

// The wrapper's field for its native object, found by name (the runtime
// knows the layout); a wrapper without one holds no pointer to clear.
void ClearNativePointer(ScriptingObjectPtr wrapper)
{
    MonoObject* object = ToMonoObject(wrapper);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), "m_CachedPtr");
    if (field == nullptr)
        return;
    void* none = nullptr;
    mono_field_set_value(object, field, &none);
}

const ScriptingObjectHooks kWrapperHooks = {&NewPinnedHandle, &NewWeakHandle, &GetHandleTarget, &FreeHandle,
                                            &ClearNativePointer};

void ShutdownManagedRuntime()
{
    // Every wrapper went with the engine objects; nothing may reach the runtime after this.
    SetScriptingObjectHooks(nullptr);
    CleanupMono();
}
}

const ScriptingObjectHooks& GetManagedWrapperHooks()
{
    return kWrapperHooks;
}

// ---- The module ----------------------------------------------------------------------------------
bool InstallMonoModule(const std::string& dataFolder)
{
    const std::string managedFolder = dataFolder + "/Managed";
    if (!InitializeMono({managedFolder}, managedFolder))
        return false;
    SetManagedImagesRegisteredForDirectCalls(true);
    SetScriptingObjectHooks(&kWrapperHooks);
    PlayerServices services = GetPlayerServices();
    services.shutdownManagedRuntime = &ShutdownManagedRuntime;
    SetPlayerServices(&services);
    return true;
}

void UninstallMonoModule()
{
    PlayerServices services = GetPlayerServices();
    services.shutdownManagedRuntime = nullptr;
    SetPlayerServices(&services);
    if (!IsManagedRuntimeRunning())
        return;
    SetScriptingObjectHooks(nullptr);
    SetManagedImagesRegisteredForDirectCalls(false);
}

// ---- Class entries ------------------------------------------------------------------------------------
const ClassEntryFunction kMonoEntries[] = {
    &RegisterClass_MonoManager,
};
const int kMonoEntryCount = sizeof(kMonoEntries) / sizeof(kMonoEntries[0]);
