/*
 * Searches the methods one class declares and wraps a chosen one in a newly allocated handle.
 * FindMethod filters candidates by name and signature, then passes the first match to Produce,
 * which also decides whether the method can be entered directly. The caller owns the handle and
 * gives it back through Release.
 */
#include "Runtime/Scripting/Backend/ScriptingMethodFactory.h"

#include <cstring>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"

bool MethodPassesFilter(bool isInstance, int parameterCount, uint32_t filter)
{
    // Flags combine as restrictions: with kMethodStaticOnly and kMethodWithoutParameters (2 + 4 =
    // 6), a static method with 1 parameter fails the third test. A filter of 0 passes everything.
    if ((filter & kMethodStaticOnly) && isInstance)
        return false;
    if ((filter & kMethodInstanceOnly) && !isInstance)
        return false;
    if ((filter & kMethodWithoutParameters) && parameterCount > 0)
        return false;
    return true;
}

const MethodHandle* ScriptingMethodFactory_Mono::FindMethod(MonoClass* klass, const char* name, uint32_t filter)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        if (MethodPassesFilter(mono_signature_is_instance(signature), mono_signature_get_param_count(signature), filter))
            return Produce(method);
    }
    return nullptr;
}

namespace
{
// False means the return type has no direct form, as with int or a struct, and out is left
// unchanged. A string return gives kObject.
bool DirectReturnOf(MonoMethodSignature* signature, DirectReturn& out)
{
    MonoType* type = mono_signature_get_return_type(signature);
    const int kind = type != nullptr ? mono_type_get_type(type) : MONO_TYPE_VOID;
    // A method returning its own type parameter (T, T[]) is a generic
    // definition: the runtime cannot compile it without a type argument.
    if (kind == MONO_TYPE_MVAR)
        return false;
    if (kind == MONO_TYPE_SZARRAY &&
        mono_type_get_type(mono_class_get_type(mono_class_get_element_class(mono_class_from_mono_type(type)))) ==
            MONO_TYPE_MVAR)
        return false;
    if (kind == MONO_TYPE_VOID)
        out = DirectReturn::kVoid;
    else if (kind == MONO_TYPE_BOOLEAN)
        out = DirectReturn::kBoolean;
    else if (mono_type_is_reference(type))
        out = DirectReturn::kObject;
    else
        return false;
    return true;
}
}

const MethodHandle* ScriptingMethodFactory_Mono::Produce(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    // These defaults describe a handle that goes through the runtime's invoke, and they remain
    // when no signature is available.
    MethodHandle* handle = new MethodHandle{method, nullptr, false, DirectReturn::kObject};
    if (signature == nullptr)
        return handle;
    handle->isInstance = mono_signature_is_instance(signature);
    // The order matters: code is compiled only for parameterless instance methods whose return
    // type DirectReturnOf accepts, so a generic definition never reaches GetCompiledCode.
    if (handle->isInstance && mono_signature_get_param_count(signature) == 0 &&
        DirectReturnOf(signature, handle->directReturn))
        handle->directEntry = GetCompiledCode(mono_domain_get(), method);
    return handle;
}

void ScriptingMethodFactory_Mono::Release(const MethodHandle* handle)
{
    delete handle;
}
