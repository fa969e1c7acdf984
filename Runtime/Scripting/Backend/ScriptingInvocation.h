#pragma once
// One call from the engine into a managed method: the method, its target, up
// to 10 arguments and the object a thrown exception is logged against; and
// the static calls by name that need no invocation object.
//
// Sections: the argument block; the invocation; static calls.

#include <cstdint>

#include "Runtime/Scripting/Backend/MethodHandle.h"

class Object;

// ---- The argument block ----------------------------------------------------------------
class InvocationArguments
{
public:
    enum : int { kMaxArguments = 10 };
    enum Kind : int32_t
    {
        kBoolean = 0,
        kInteger = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6,
    };

    InvocationArguments() { Clear(); }
    void Clear();

    // Each refuses an 11th argument (logged); a refused argument makes the
    // block match no method.
    bool AddBoolean(bool value);
    bool AddInt(int32_t value);
    bool AddFloat(float value);
    // Text the runtime refuses becomes the empty managed string.
    bool AddString(const char* utf8);
    bool AddObject(MonoObject* object);
    bool AddArray(MonoArray* array);

    void LimitToMethod(const MethodHandle& method);
    // The method takes exactly these arguments: each object or array is of its
    // parameter's class or a subclass (interfaces not counted); null fits any
    // reference parameter. Other kinds are not checked.
    bool Matches(const MethodHandle& method) const;

    int GetCount() const { return m_Count; }
    Kind GetKind(int index) const { return static_cast<Kind>(m_Kinds[index]); }
    void** GetPointers() { return m_Pointers; }

private:
    union Value
    {
        int32_t integer;
        float real;
        MonoBoolean boolean;
        void* word;
    };
    bool Reserve();
    bool AddValue(Kind kind, Value value);
    bool AddReference(Kind kind, void* reference);
    Value m_Values[kMaxArguments];
    void* m_Pointers[kMaxArguments];
    int32_t m_Kinds[kMaxArguments];
    int m_Count;
    bool m_Refused;
};

// ---- The invocation ---------------------------------------------------------------------------
class ScriptingInvocation
{
public:
    ScriptingInvocation();
    explicit ScriptingInvocation(const MethodHandle* method);
    // Found through the script manager's method lookup cache with flags 0.
    ScriptingInvocation(MonoClass* klass, const char* methodName);
    ScriptingInvocation(const char* nameSpace, const char* className, const char* methodName);

    // The result; null without one or after an exception (logged unless
    // logging is off).
    MonoObject* Invoke();
    MonoObject* InvokeWithException(MonoException** exception);
    bool InvokeBoolean();
    bool Validate() const;
    MonoObject* InvokeValidated();
    void AdjustArgumentCount();

    const MethodHandle* method;
    MonoObject* object;
    Object* logContext;
    bool logException;
    InvocationArguments arguments;

private:
    void Reset(const MethodHandle* found);
    void HandleException(MonoException* exception) const;
};

// ---- Static calls -------------------------------------------------------------------------------
// An exception is logged without context and gives null.
MonoObject* CallStaticMethodWithArgs(MonoMethod* method, void** arguments);
MonoObject* CallStaticMethod(MonoClass* klass, const char* methodName, void** arguments);
// The class is looked for in the engine's script namespaces.
MonoObject* CallStaticMethodInEngineClass(const char* className, const char* methodName, void** arguments);
