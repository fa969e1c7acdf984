// Sections: the scripting host; the module.

#include "Runtime/Mono/MonoModule.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"

// ---- The scripting host ---------------------------------------------------------------------
// Every operation needs the runtime; before InitializeMono and after the
// shutdown the Null host's answers hold.
uint32_t MonoScriptingHost::NewPinnedHandle(ScriptingObjectPtr object)
{
    // Both handle makers fall back to the Null host instead of failing, so callers need no check
    // of their own before start-up or after shutdown.
    if (!IsManagedRuntimeRunning())
        return NullScriptingHost::NewPinnedHandle(object);
    // A pinned handle keeps its object alive and unmoved, so the object can't be collected until
    // the handle goes through FreeHandle.
    return ScriptingGCHandleNewPinned(ToMonoObject(object));
}

uint32_t MonoScriptingHost::NewWeakHandle(ScriptingObjectPtr object, bool trackResurrection)
{
    if (!IsManagedRuntimeRunning())
        return NullScriptingHost::NewWeakHandle(object, trackResurrection);
    // With trackResurrection true the handle still reaches its target after finalisation, until
    // the memory is really reclaimed; with false it is cleared before the finaliser runs.
    return mono_gchandle_new_weakref(ToMonoObject(object), trackResurrection);
}

ScriptingObjectPtr MonoScriptingHost::GetHandleTarget(uint32_t handle)
{
    if (!IsManagedRuntimeRunning())
        return NullScriptingHost::GetHandleTarget(handle);
    // The target of a weak handle is null once its object has been collected, so callers must
    // check the result.
    return ToScriptingObject(ScriptingGCHandleGetTarget(handle));
}

void MonoScriptingHost::FreeHandle(uint32_t handle)
{
    // Without a running runtime the handle is simply dropped: its handle table belongs to the
    // runtime, which must not be called after shutdown.
    if (IsManagedRuntimeRunning())
        ScriptingGCHandleFree(handle);
}

void MonoScriptingHost::ClearNativePointer(ScriptingObjectPtr wrapper)
{
    if (!IsManagedRuntimeRunning() || wrapper == nullptr)
        return;
    MonoObject* object = ToMonoObject(wrapper);
    // An engine object's wrapper caches its object; a tracked reference's holds its native value.
    MonoClass* klass = mono_object_get_class(object);
    // The lookup by name also searches parent classes, so a script class finds the field that its
    // engine base class declares.
    MonoClassField* field = mono_class_get_field_from_name(klass, "m_CachedPtr");
    if (field == nullptr)
        field = mono_class_get_field_from_name(klass, "m_Ptr");
    if (field == nullptr)
        return;
    // For a value-type field such as a native pointer, the runtime copies from the address it is
    // given. The address of a null pointer is therefore passed, not null itself.
    void* none = nullptr;
    mono_field_set_value(object, field, &none);
}

bool MonoScriptingHost::DescribeScript(Object& object, ScriptDescription& out)
{
    // Any other kind of object returns false with the description untouched.
    MonoScript* script = DynamicCast<MonoScript>(&object);
    if (script == nullptr)
        return false;
    // The script kinds are the class states' values.
    out.classState = script->GetScriptType();
    out.isEditorScript = script->IsEditorScript();
    out.scriptClass = ToScriptingClass(script->GetClass());
    out.className = script->GetScriptClassName();
    out.fullClassName = script->GetScriptFullClassName();
    return true;
}

void MonoScriptingHost::DescribeClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out)
{
    MonoClass* klass = ToMonoClass(scriptingClass);
    // On this early return the description keeps whatever the caller put in it.
    if (!IsManagedRuntimeRunning() || klass == nullptr)
        return;
    out.nameSpace = mono_class_get_namespace(klass);
    out.name = mono_class_get_name(klass);
    const uint32_t kTypeAttributeInterface = 0x20;
    // The flags are a bit set, so the interface bit is masked out rather than compared: 0xA1 &
    // 0x20 gives 0x20, an interface, while 0x01 & 0x20 gives 0.
    out.isInterface = (mono_class_get_flags(klass) & kTypeAttributeInterface) != 0;
    // A generic definition's name carries its parameter count after a backquote.
    out.isGeneric = mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST ||
                    out.name.find('`') != std::string::npos;
}

// Asks managed code for the answer: the class is wrapped as a reflection type, passed to the
// common method, and each type in the returned array is turned back into a class. Results are
// appended, so entries already in the list stay.
void MonoScriptingHost::GetRequiredComponentClasses(ScriptingClassPtr scriptingClass,
                                                    std::vector<ScriptingClassPtr>& out)
{
    MonoManager* manager = GetMonoManagerPtr();
    const MethodHandle* method =
        manager != nullptr ? manager->GetCommonClasses().Method(kCommonGetRequiredComponents) : nullptr;
    if (method == nullptr || scriptingClass == nullptr)
        return;
    MonoReflectionType* type = mono_type_get_object(mono_domain_get(), mono_class_get_type(ToMonoClass(scriptingClass)));
    // The array has one slot per parameter, and a reference-type argument is the object pointer
    // itself, not its address.
    void* arguments[] = {type};
    MonoException* exception = nullptr;
    MonoArray* types = reinterpret_cast<MonoArray*>(ScriptingMethodInvoke(*method, nullptr, arguments, &exception));
    // An exception counts as no requirements: the list is left as it was and nothing is logged
    // here.
    if (types == nullptr || exception != nullptr)
        return;
    for (uintptr_t i = 0; i < mono_array_length(types); ++i)
    {
        MonoReflectionType* required = mono_array_get(types, MonoReflectionType*, i);
        // Null elements are skipped, while duplicates in the array are passed on as they come.
        if (required != nullptr)
            out.push_back(ToScriptingClass(mono_class_from_mono_type(mono_reflection_type_get_type(required))));
    }
}

Object* MonoScriptingHost::GetScriptForClass(ScriptingClassPtr scriptingClass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetScriptForClass(ToMonoClass(scriptingClass)) : nullptr;
}

Object* MonoScriptingHost::GetScriptForClassName(const char* className)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && className != nullptr ? manager->GetScriptForClassName(className) : nullptr;
}

bool MonoScriptingHost::IsSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base)
{
    if (!IsManagedRuntimeRunning() || derived == nullptr || base == nullptr)
        return false;
    return ScriptingClassIsSubclassOf(ToMonoClass(derived), ToMonoClass(base));
}

ScriptingClassPtr MonoScriptingHost::GetNativeClassScriptingClass(int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    // The order of the tests matters: the manager is checked before its map is read. With a map of
    // 100 entries, IDs 0 to 99 pass, and -1 and 100 give null.
    if (manager == nullptr || classID < 0 ||
        static_cast<size_t>(classID) >= manager->GetClassIDToScriptingClass().size())
        return nullptr;
    return ToScriptingClass(manager->ClassIDToScriptingClass(classID));
}

// ---- Script components -----------------------------------------------------------------------
namespace
{
// The script component methods below all cast through here. Null means the object is some other
// kind, and each method then gives its own neutral answer.
MonoBehaviour* AsScriptComponent(Object& object)
{
    return DynamicCast<MonoBehaviour>(&object);
}
}

int MonoScriptingHost::GetScriptExecutionOrder(Object& scriptComponent)
{
    MonoBehaviour* behaviour = AsScriptComponent(scriptComponent);
    // Two steps can come out null, the cast and the resolving of the script reference; both lead
    // to order 0.
    MonoScript* script = behaviour != nullptr ? behaviour->GetScript().Resolve() : nullptr;
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

Object* MonoScriptingHost::GetScript(Component& scriptComponent)
{
    MonoBehaviour* behaviour = AsScriptComponent(scriptComponent);
    return behaviour != nullptr ? behaviour->GetScript().Resolve() : nullptr;
}

void MonoScriptingHost::SetScript(Component& scriptComponent, Object* script)
{
    // An object that is not a MonoScript casts to null, so the component then receives a null
    // script reference.
    if (MonoBehaviour* behaviour = AsScriptComponent(scriptComponent))
        behaviour->SetScript(PPtr<MonoScript>(DynamicCast<MonoScript>(script)));
}

bool MonoScriptingHost::HaveDestructionCallbacksRun(Component& scriptComponent)
{
    MonoBehaviour* behaviour = AsScriptComponent(scriptComponent);
    return behaviour != nullptr && behaviour->IsDestroying();
}

bool MonoScriptingHost::HasManagedInstance(Object& scriptComponent)
{
    MonoBehaviour* behaviour = AsScriptComponent(scriptComponent);
    return behaviour != nullptr ? behaviour->IsInstanceBound() : NullScriptingHost::HasManagedInstance(scriptComponent);
}

void MonoScriptingHost::RebuildScriptInstance(Object& scriptComponent)
{
    if (MonoBehaviour* behaviour = AsScriptComponent(scriptComponent))
        behaviour->RebuildScriptInstance();
}

bool MonoScriptingHost::PrepareForUnload(Object& scriptComponent)
{
    MonoBehaviour* behaviour = AsScriptComponent(scriptComponent);
    // An object that is not a script component has nothing to prepare and so answers true.
    return behaviour == nullptr || behaviour->PrepareForUnload();
}

void MonoScriptingHost::CollectManagedHeap()
{
    // Collecting the highest generation makes this a full collection, not just one of the young
    // objects.
    if (IsManagedRuntimeRunning())
        mono_gc_collect(mono_gc_max_generation());
    // Runs after the collection so that releases queued by then are handled in the same call. It
    // runs without the runtime too, since releases may still be waiting.
    ProcessReleasedCoroutines();
}

void* MonoScriptingHost::GetCurrentDomain()
{
    return IsManagedRuntimeRunning() ? mono_domain_get() : nullptr;
}

// The domain must come from a thread that already has one, for example through GetCurrentDomain; a
// null domain makes the call do nothing.
void MonoScriptingHost::AttachThread(void* domain)
{
    // The token is not kept, as DetachThread needs none.
    uintptr_t token = 0;
    if (IsManagedRuntimeRunning() && domain != nullptr)
        AttachCurrentThreadToScripting(domain, token);
}

void MonoScriptingHost::DetachThread()
{
    if (IsManagedRuntimeRunning())
        DetachScriptingThread();
}

void MonoScriptingHost::MakeMasterGUIEventCurrent()
{
    MonoManager* manager = IsManagedRuntimeRunning() ? GetMonoManagerPtr() : nullptr;
    // Passing true marks the class as optional, so an engine image without it does not log a miss
    // on every GUI event.
    MonoClass* eventClass = manager != nullptr ? manager->GetEngineClass("Event", true) : nullptr;
    if (eventClass == nullptr)
        return;
    // Looked up once per class: this runs for every GUI event.
    static MonoClass* cachedClass = nullptr;
    static MonoMethod* cachedMethod = nullptr;
    if (cachedClass != eventClass)
    {
        // The class is stored even when the method lookup below fails, so a missing method is also
        // remembered and not searched for again.
        cachedClass = eventClass;
        cachedMethod = mono_class_get_method_from_name(eventClass, "Internal_MakeMasterEventCurrent", 0);
    }
    if (cachedMethod == nullptr)
        return;
    MonoObject* exception = nullptr;
    // The method is invoked without a target or arguments. Receiving the exception here keeps it
    // from going unhandled, and it is logged with ID 0 because no engine object is involved.
    mono_runtime_invoke(cachedMethod, nullptr, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

void MonoScriptingHost::InvokeFontTextureRebuildCallback(Object& font)
{
    if (!IsManagedRuntimeRunning())
        return;
    MonoObject* wrapper = GetManagedWrapper(&font);
    if (wrapper == nullptr)
        return;
    MonoClass* fontClass = mono_object_get_class(wrapper);
    static MonoClass* cachedClass = nullptr;
    static MonoMethod* cachedMethod = nullptr;
    // The cache is keyed by the wrapper's exact class, so a wrapper of another class triggers a
    // new lookup.
    if (cachedClass != fontClass)
    {
        cachedClass = fontClass;
        cachedMethod = mono_class_get_method_from_name(fontClass, "InvokeFontTextureRebuildCallback_Internal", 0);
    }
    if (cachedMethod == nullptr)
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(cachedMethod, wrapper, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, font.GetInstanceID(), "");
}

void MonoScriptingHost::ShutdownManagedRuntime()
{
    // From here on IsManagedRuntimeRunning is false, and the guarded methods above take their
    // fallback paths. A second call does nothing.
    CleanupMono();
}

MonoScriptingHost& GetMonoScriptingHost()
{
    // Built on first use and kept until the process exits, so the pointer InstallMono hands out
    // stays valid.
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
    // The runtime need not be running yet, because the host checks its state on each call.
    SetScriptingHost(&GetMonoScriptingHost());
    SetScriptRenderCallbacks(&GetMonoBehaviourCallbacks());
    SetScriptGUICallbacks(&GetMonoBehaviourCallbacks());
}

// Undoes InstallMono in reverse order, so the callbacks are gone before the host is. With the flag
// cleared, GetCompiledCode returns null again.
void UninstallMono()
{
    SetScriptGUICallbacks(nullptr);
    SetScriptRenderCallbacks(nullptr);
    SetScriptingHost(nullptr);
    SetManagedImagesRegisteredForDirectCalls(false);
}
}

const ClassEntryFunction kMonoEntries[] = {
    &RegisterClass_MonoManager,
    &RegisterClass_TextAsset,
    &RegisterClass_MonoScript,
    &RegisterClass_MonoBehaviour,
};
// Derived from the array, so a new entry above is counted without a change here.
const int kMonoEntryCount = sizeof(kMonoEntries) / sizeof(kMonoEntries[0]);
const EngineModule kMonoModule = {"Mono", kMonoEntries, kMonoEntryCount, &InstallMono, &UninstallMono};
