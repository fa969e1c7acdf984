/*
 * Builds one call into a managed method, makes it, and turns an exception the method throws into a
 * log entry and a null or false result. The argument block stores plain values in its own slots
 * and keeps a parallel pointer array, which is what the call receives; the invocation adds the
 * method handle, the target and the logging choices. Invoke passes these on unchecked, while
 * InvokeValidated runs Validate first. The free functions at the end skip the block and call a
 * static method with a pointer array from the caller.
 */
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"

#include <cstring>
#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The argument block ----------------------------------------------------------------
void InvocationArguments::Clear()
{
    std::memset(m_Values, 0, sizeof(m_Values));
    std::memset(m_Pointers, 0, sizeof(m_Pointers));
    // Zero is also the value of kBoolean, so a cleared kind slot means nothing by itself; m_Count
    // decides which slots are in use.
    std::memset(m_Kinds, 0, sizeof(m_Kinds));
    m_Count = 0;
    m_Refused = false;
}

// Checks for room without claiming a slot; the Add methods raise m_Count themselves. With 10
// arguments stored, the next call logs and sets m_Refused, and later refusals are silent because
// the flag is already set. The flag stays set until Clear.
bool InvocationArguments::Reserve()
{
    if (m_Count < kMaxArguments)
        return true;
    if (!m_Refused)
        ErrorString("A scripting invocation takes at most 10 arguments; the 11th is refused");
    m_Refused = true;
    return false;
}

bool InvocationArguments::AddValue(Kind kind, Value value)
{
    if (!Reserve())
        return false;
    m_Values[m_Count] = value;
    // The runtime takes a value type by address, so the pointer leads into this block's own
    // m_Values. It holds while the block stays where it is, and the block must outlive the call.
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Kinds[m_Count++] = kind;
    return true;
}

bool InvocationArguments::AddReference(Kind kind, void* reference)
{
    if (!Reserve())
        return false;
    // A reference is passed as the object pointer itself, not as the address of a slot, so the
    // slot in m_Values is left unused. The block takes no garbage-collector handle for it.
    m_Pointers[m_Count] = reference;
    m_Kinds[m_Count++] = kind;
    return true;
}

bool InvocationArguments::AddBoolean(bool value)
{
    Value stored = {};
    stored.boolean = value ? 1 : 0;
    return AddValue(kBoolean, stored);
}

bool InvocationArguments::AddInt(int32_t value)
{
    Value stored = {};
    stored.integer = value;
    return AddValue(kInteger, stored);
}

bool InvocationArguments::AddFloat(float value)
{
    Value stored = {};
    stored.real = value;
    return AddValue(kFloat, stored);
}

bool InvocationArguments::AddString(const char* utf8)
{
    // Checked first, so a refused string is never made.
    if (m_Count >= kMaxArguments)
        return Reserve();
    // Null text becomes an empty string here, so the method receives a string object and not a
    // null reference.
    return AddReference(kString, CreateScriptingString(utf8 ? utf8 : ""));
}

bool InvocationArguments::AddObject(MonoObject* object)
{
    return AddReference(kObject, object);
}

bool InvocationArguments::AddArray(MonoArray* array)
{
    return AddReference(kArray, array);
}

void InvocationArguments::LimitToMethod(const MethodHandle& method)
{
    // The count can shrink but not grow: 3 arguments for a method with 1 parameter become 1, while
    // 1 argument for a method with 3 stays 1. This matters to Matches, which compares counts; the
    // pointer array handed to a call carries no count. An earlier refusal is not undone.
    const int parameters = ScriptingMethodGetArgumentCount(method);
    if (m_Count > parameters)
        m_Count = parameters;
}

bool InvocationArguments::Matches(const MethodHandle& method) const
{
    if (m_Refused)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method.method);
    // The counts must be equal: 2 arguments against 1 parameter fail here, and so do 1 against 2.
    if (signature == nullptr || static_cast<int>(mono_signature_get_param_count(signature)) != m_Count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < m_Count; ++i)
    {
        // The iterator has to advance for each argument, including kinds that are then skipped, or
        // later arguments would be compared with the wrong parameter.
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (m_Kinds[i] != kObject && m_Kinds[i] != kArray)
            continue;
        if (m_Pointers[i] == nullptr)
        {
            // A null has no class to compare, so the parameter type alone decides: null passes for
            // a string or class parameter and fails for an int or a struct.
            if (!mono_type_is_reference(parameter))
                return false;
            continue;
        }
        MonoClass* argumentClass = mono_object_get_class(static_cast<MonoObject*>(m_Pointers[i]));
        if (!mono_class_is_subclass_of(argumentClass, mono_class_from_mono_type(parameter), 0))
            return false;
    }
    return true;
}

// ---- The invocation ---------------------------------------------------------------------------
void ScriptingInvocation::Reset(const MethodHandle* found)
{
    method = found;
    object = nullptr;
    logContext = nullptr;
    logException = true;
    arguments.Clear();
}

ScriptingInvocation::ScriptingInvocation()
{
    Reset(nullptr);
}

ScriptingInvocation::ScriptingInvocation(const MethodHandle* handle)
{
    Reset(handle);
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, const char* methodName)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Flags 0 accept static and instance methods with any number of parameters, base classes
    // included. Without a manager, or when nothing is found, method stays null and the Invoke
    // calls return null or false without a log entry.
    Reset(manager != nullptr ? manager->GetMethodCache().GetMethod(klass, methodName, 0) : nullptr);
}

ScriptingInvocation::ScriptingInvocation(const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    Reset(manager != nullptr ? manager->GetMethodCache().GetMethod(nameSpace, className, methodName, 0) : nullptr);
}

void ScriptingInvocation::HandleException(MonoException* exception) const
{
    if (exception != nullptr && logException)
    {
        // The instance ID ties the log entry to an engine object; 0 stands for no context.
        LogScriptingException(reinterpret_cast<MonoObject*>(exception),
                              logContext != nullptr ? logContext->GetInstanceID() : 0, "");
    }
}

MonoObject* ScriptingInvocation::InvokeWithException(MonoException** exception)
{
    *exception = nullptr;
    if (method == nullptr)
        return nullptr;
    // The argument count and types are not compared with the method here, so the caller must have
    // filled the block to fit or have gone through Validate.
    MonoObject* result = ScriptingMethodInvoke(*method, object, arguments.GetPointers(), exception);
    if (*exception == nullptr)
        return result;
    // Logging does not consume the exception: the caller still finds it in *exception and can tell
    // a failed call from a method that returned null.
    HandleException(*exception);
    return nullptr;
}

MonoObject* ScriptingInvocation::Invoke()
{
    MonoException* exception = nullptr;
    return InvokeWithException(&exception);
}

bool ScriptingInvocation::InvokeBoolean()
{
    if (method == nullptr)
        return false;
    MonoException* exception = nullptr;
    // Uses the boolean call so that no result object has to be unboxed. False can mean the method
    // returned false, there was no method, or it threw.
    const bool result = ScriptingMethodInvokeBoolean(*method, object, arguments.GetPointers(), &exception);
    if (exception == nullptr)
        return result;
    HandleException(exception);
    return false;
}

bool ScriptingInvocation::Validate() const
{
    const int context = logContext != nullptr ? logContext->GetInstanceID() : 0;
    // This test comes first because the later ones read through method. The null, missing target
    // and unexpected target cases are logged; a mismatch found by Matches at the end just returns
    // false.
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    if (method->isInstance && object == nullptr)
    {
        ErrorStringObject(std::string("Failed to call instance function ") + ScriptingMethodGetName(*method) +
                              " because the no object was provided",
                          context);
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        ErrorStringObject(std::string("Failed to call static function ") + ScriptingMethodGetName(*method) +
                              " because an object was provided",
                          context);
        return false;
    }
    return arguments.Matches(*method);
}

MonoObject* ScriptingInvocation::InvokeValidated()
{
    return Validate() ? Invoke() : nullptr;
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method != nullptr)
        arguments.LimitToMethod(*method);
}

// ---- Static calls -------------------------------------------------------------------------------
MonoObject* CallStaticMethodWithArgs(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    // The null target makes this fit for static methods only, and arguments must hold a pointer
    // for each parameter the method declares.
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception == nullptr)
        return result;
    LogScriptingException(exception, 0, "");
    return nullptr;
}

MonoObject* CallStaticMethod(MonoClass* klass, const char* methodName, void** arguments)
{
    // A parameter count of -1 matches any count, so with overloads the name alone picks the method
    // and the caller's array must fit the one found.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        ErrorString(std::string("Couldn't call method ") + methodName + " in class " +
                    (klass != nullptr ? mono_class_get_name(klass) : "(null)") + " because it wasn't found.");
        return nullptr;
    }
    return CallStaticMethodWithArgs(method, arguments);
}

MonoObject* CallStaticMethodInEngineClass(const char* className, const char* methodName, void** arguments)
{
    MonoManager* manager = GetMonoManagerPtr();
    // A missing manager, class or method all arrive here as null and share the one message below.
    MonoMethod* method = manager != nullptr ? manager->FindStaticMethodInEngineNamespaces(className, methodName) : nullptr;
    if (method == nullptr)
    {
        ErrorString(std::string("Couldn't call method ") + methodName + " because the class " + className +
                    " couldn't be found.");
        return nullptr;
    }
    return CallStaticMethodWithArgs(method, arguments);
}
