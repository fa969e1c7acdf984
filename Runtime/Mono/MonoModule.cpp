// Sections: the scripting host; the module.

#include "Runtime/Mono/MonoModule.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

// ---- The scripting host ---------------------------------------------------------------------
// Every operation needs the runtime; before InitializeMono and after the
// shutdown the Null host's answers hold.
uint32_t MonoScriptingHost::NewPinnedHandle(ScriptingObjectPtr object)
{
    if (!IsManagedRuntimeRunning())
        return NullScriptingHost::NewPinnedHandle(object);
    return ScriptingGCHandleNewPinned(ToMonoObject(object));
}

uint32_t MonoScriptingHost::NewWeakHandle(ScriptingObjectPtr object, bool trackResurrection)
{
    if (!IsManagedRuntimeRunning())
        return NullScriptingHost::NewWeakHandle(object, trackResurrection);
    return mono_gchandle_new_weakref(ToMonoObject(object), trackResurrection);
}

ScriptingObjectPtr MonoScriptingHost::GetHandleTarget(uint32_t handle)
{
    if (!IsManagedRuntimeRunning())
        return NullScriptingHost::GetHandleTarget(handle);
    return ToScriptingObject(ScriptingGCHandleGetTarget(handle));
}

void MonoScriptingHost::FreeHandle(uint32_t handle)
{
    if (IsManagedRuntimeRunning())
        ScriptingGCHandleFree(handle);
}

void MonoScriptingHost::ClearNativePointer(ScriptingObjectPtr wrapper)
{
    if (!IsManagedRuntimeRunning() || wrapper == nullptr)
        return;
    MonoObject* object = ToMonoObject(wrapper);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), "m_CachedPtr");
    if (field == nullptr)
        return;
    void* none = nullptr;
    mono_field_set_value(object, field, &none);
}

void MonoScriptingHost::CollectManagedHeap()
{
    if (IsManagedRuntimeRunning())
        mono_gc_collect(mono_gc_max_generation());
}

void* MonoScriptingHost::GetCurrentDomain()
{
    return IsManagedRuntimeRunning() ? mono_domain_get() : nullptr;
}

void MonoScriptingHost::ShutdownManagedRuntime()
{
    CleanupMono();
}

MonoScriptingHost& GetMonoScriptingHost()
{
    static MonoScriptingHost host;
    return host;
}

// ---- The module ----------------------------------------------------------------------------------
namespace
{
void InstallMono()
{
    // This runtime has no ahead-of-time images to register; its thunks serve
    // the direct calls of method handles.
    SetManagedImagesRegisteredForDirectCalls(true);
    SetScriptingHost(&GetMonoScriptingHost());
}

void UninstallMono()
{
    SetScriptingHost(nullptr);
    SetManagedImagesRegisteredForDirectCalls(false);
}
}

const ClassEntryFunction kMonoEntries[] = {
    &RegisterClass_MonoManager,
};
const int kMonoEntryCount = sizeof(kMonoEntries) / sizeof(kMonoEntries[0]);
const EngineModule kMonoModule = {"Mono", kMonoEntries, kMonoEntryCount, &InstallMono, &UninstallMono};
