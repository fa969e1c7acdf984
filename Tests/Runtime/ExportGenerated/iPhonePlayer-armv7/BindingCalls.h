#pragma once
// Calls into the test assembly's script-side callers (OvanaTests.Bindings)
// on the shared runtime, and the calls the tests bind for themselves.

#include <string>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"

class BindingCall
{
public:
    explicit BindingCall(const char* methodName) : m_Invocation("OvanaTests", "Bindings", methodName) {}
    // A caller of another class of the test assembly.
    BindingCall(const char* className, const char* methodName) : m_Invocation("OvanaTests", className, methodName) {}

    BindingCall& Int(int value)
    {
        m_Invocation.arguments.AddInt(value);
        return *this;
    }
    BindingCall& Float(float value)
    {
        m_Invocation.arguments.AddFloat(value);
        return *this;
    }
    BindingCall& Bool(bool value)
    {
        m_Invocation.arguments.AddBoolean(value);
        return *this;
    }
    BindingCall& String(const char* value)
    {
        if (value == nullptr)
            m_Invocation.arguments.AddObject(nullptr);
        else
            m_Invocation.arguments.AddString(value);
        return *this;
    }
    BindingCall& Object(MonoObject* value)
    {
        m_Invocation.arguments.AddObject(value);
        return *this;
    }

    MonoObject* Invoke() { return m_Invocation.Invoke(); }
    std::string Text() { return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(Invoke())); }
    template <class T>
    T Value()
    {
        MonoObject* boxed = Invoke();
        return boxed != nullptr ? *static_cast<T*>(mono_object_unbox(boxed)) : T();
    }

private:
    ScriptingInvocation m_Invocation;
};

// A caller of OvanaTests.Services, the test assembly's callers of the
// engine's services (time, input, resources).
inline BindingCall Services(const char* method) { return BindingCall("Services", method); }

// The tests' own internal calls of OvanaTests.Bindings, registered once.
void RegisterTestInternalCalls();
