/*
 * Calls managed methods and answers questions about objects, classes, methods and GC handles
 * through Mono's embedding API. A call takes a method's compiled direct entry when the handle has
 * one and Mono's general invoke otherwise, and both routes report a throw through the exception
 * pointer. Method records come from the lookup cache, while the query functions unwrap a record to
 * its MonoMethod and ask Mono directly.
 */
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

#include <cstring>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Runtime/Scripting/ScriptingManager.h"

// ---- Calls --------------------------------------------------------------------------------
namespace
{
using VoidEntry = void (*)(MonoObject*, MonoException**);
using ObjectEntry = MonoObject* (*)(MonoObject*, MonoException**);
using BooleanEntry = MonoBoolean (*)(MonoObject*, MonoException**);
}

// Clears the exception first, so callers can detect a throw by testing it afterwards. A null
// result alone proves nothing: void methods and methods that return null give it too. The
// arguments are used only on the general route, since a direct entry belongs to a method without
// parameters.
MonoObject* ScriptingMethodInvoke(const MethodHandle& method, MonoObject* target, void** arguments,
                                  MonoException** exception)
{
    *exception = nullptr;
    // Mono's invoke boxes value-type results and returns null for void, and the direct cases below
    // give back the same shapes.
    if (method.directEntry == nullptr)
        return mono_runtime_invoke(method.method, target, arguments, reinterpret_cast<MonoObject**>(exception));
    switch (method.directReturn)
    {
    case DirectReturn::kVoid:
        reinterpret_cast<VoidEntry>(method.directEntry)(target, exception);
        return nullptr;
    case DirectReturn::kBoolean:
    {
        MonoBoolean value = reinterpret_cast<BooleanEntry>(method.directEntry)(target, exception);
        // After a throw the returned value means nothing, so it is dropped before a box is
        // allocated for it.
        if (*exception != nullptr)
            return nullptr;
        return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &value);
    }
    case DirectReturn::kObject:
    default:
    {
        MonoObject* result = reinterpret_cast<ObjectEntry>(method.directEntry)(target, exception);
        return *exception != nullptr ? nullptr : result;
    }
    }
}

// Reads a boolean result without allocating a box when the direct entry returns one; otherwise it
// goes through ScriptingMethodInvoke and unboxes. A throw or a null result counts as false, so a
// caller that must tell these from a real false has to check the exception.
bool ScriptingMethodInvokeBoolean(const MethodHandle& method, MonoObject* target, void** arguments,
                                  MonoException** exception)
{
    *exception = nullptr;
    if (method.directEntry != nullptr && method.directReturn == DirectReturn::kBoolean)
    {
        const MonoBoolean value = reinterpret_cast<BooleanEntry>(method.directEntry)(target, exception);
        return *exception == nullptr && value != 0;
    }
    MonoObject* result = ScriptingMethodInvoke(method, target, arguments, exception);
    if (*exception != nullptr || result == nullptr)
        return false;
    // The unboxed bytes are read as a MonoBoolean with no type check, so the method must be one
    // that returns bool.
    return *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
}

// Runs the constructor without parameters that the object's own class declares. When there is
// none, nothing is called and the exception stays null, just as after a successful run.
void ScriptingInvokeDefaultConstructor(MonoObject* object, MonoException** exception)
{
    *exception = nullptr;
    if (object == nullptr)
        return;
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        // An exact match, so the static constructor ".cctor" is passed over.
        if (std::strcmp(mono_method_get_name(method), ".ctor") != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr || mono_signature_get_param_count(signature) != 0)
            continue;
        mono_runtime_invoke(method, object, nullptr, reinterpret_cast<MonoObject**>(exception));
        return;
    }
}

// ---- Handles ----------------------------------------------------------------------------------
MonoObject* ScriptingGCHandleGetTarget(uint32_t handle)
{
    // Handle 0 stands for no handle here and in ScriptingGCHandleFree, so callers may pass an
    // unset one.
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

void ScriptingGCHandleFree(uint32_t handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

uint32_t ScriptingGCHandleNewWeak(MonoObject* object)
{
    // The 1 asks Mono to track resurrection: the handle keeps giving the object until it is really
    // collected, even after its finalizer has been queued.
    return mono_gchandle_new_weakref(object, 1);
}

uint32_t ScriptingGCHandleNewPinned(MonoObject* object)
{
    // The 1 pins the object: it stays alive and at the same address until the handle is freed.
    return mono_gchandle_new(object, 1);
}

// ---- Objects ----------------------------------------------------------------------------------
MonoObject* ScriptingObjectNew(MonoClass* klass)
{
    return mono_object_new(mono_domain_get(), klass);
}

MonoObject* ScriptingObjectNewChecked(MonoClass* klass)
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

MonoClass* ScriptingObjectGetClass(MonoObject* object)
{
    return mono_object_get_class(object);
}

// ---- Classes ------------------------------------------------------------------------------------
bool ScriptingClassIsEnum(MonoClass* klass)
{
    return mono_class_is_enum(klass);
}

const char* ScriptingClassGetName(MonoClass* klass)
{
    return mono_class_get_name(klass);
}

const char* ScriptingClassGetNamespace(MonoClass* klass)
{
    return mono_class_get_namespace(klass);
}

MonoClass* ScriptingClassGetParent(MonoClass* klass)
{
    return mono_class_get_parent(klass);
}

bool ScriptingClassIsSubclassOf(MonoClass* derived, MonoClass* base)
{
    // The 1 makes Mono count interfaces too, so a class that implements base passes.
    return mono_class_is_subclass_of(derived, base, 1);
}

// Appends to out without clearing it. Mono lists only the methods klass itself declares, so a
// caller who wants inherited ones must walk the parents.
void ScriptingClassGetMethods(MethodLookupCache& cache, MonoClass* klass, std::vector<const MethodHandle*>& out)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        out.push_back(cache.GetMethodRecord(method));
}

// ---- Methods ---------------------------------------------------------------------------------------
const char* ScriptingMethodGetName(const MethodHandle& method)
{
    return mono_method_get_name(method.method);
}

int ScriptingMethodGetArgumentCount(const MethodHandle& method)
{
    MonoMethodSignature* signature = mono_method_signature(method.method);
    return signature ? static_cast<int>(mono_signature_get_param_count(signature)) : 0;
}

MonoClass* ScriptingMethodGetFirstArgumentClass(const MethodHandle& method)
{
    MonoMethodSignature* signature = mono_method_signature(method.method);
    if (signature == nullptr || mono_signature_get_param_count(signature) == 0)
        return nullptr;
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    MonoClass* runtimeClass = type ? mono_class_from_mono_type(type) : nullptr;
    ScriptingManager* manager = GetScriptingManagerPtr();
    // The parameter's class is passed through the manager's class cache; with no manager, Mono's
    // own class is returned.
    return manager != nullptr ? manager->GetClassCache().GetClass(runtimeClass) : runtimeClass;
}

// Null means either void or no readable signature; the two are not told apart.
MonoClass* ScriptingMethodGetReturnClass(const MethodHandle& method)
{
    MonoMethodSignature* signature = mono_method_signature(method.method);
    MonoType* type = signature ? mono_signature_get_return_type(signature) : nullptr;
    if (type == nullptr || mono_type_get_type(type) == MONO_TYPE_VOID)
        return nullptr;
    return mono_class_from_mono_type(type);
}

bool ScriptingMethodHasAttribute(const MethodHandle& method, MonoClass* attributeClass)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method.method);
    if (attributes == nullptr)
        return false;
    const bool has = mono_custom_attrs_has_attr(attributes, attributeClass);
    // The attribute info belongs to the caller, so it is freed once the answer has been taken from
    // it.
    mono_custom_attrs_free(attributes);
    return has;
}
