#pragma once
// The method factory: finds a method that one managed class declares and
// makes the handles native code calls methods through.

#include <cstdint>

#include "Runtime/Scripting/Backend/MethodHandle.h"

// Filter flags of FindMethod and of the method lookup cache.
enum ScriptingMethodFilter : uint32_t
{
    kMethodInstanceOnly = 1,
    kMethodStaticOnly = 2,
    kMethodWithoutParameters = 4,
    // The lookup cache's own flag; FindMethod never searches base classes.
    kMethodSkipBaseClasses = 8,
};

class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() {}
    // The first method of that exact name, in declaration order, that passes
    // the filter; null when none does.
    virtual const MethodHandle* FindMethod(MonoClass* klass, const char* name, uint32_t filter) = 0;
    virtual const MethodHandle* Produce(MonoMethod* method) = 0;
    virtual void Release(const MethodHandle* handle) = 0;
};

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    const MethodHandle* FindMethod(MonoClass* klass, const char* name, uint32_t filter) override;
    const MethodHandle* Produce(MonoMethod* method) override;
    void Release(const MethodHandle* handle) override;
};

// The filter rule shared by the factory and the cache.
bool MethodPassesFilter(bool isInstance, int parameterCount, uint32_t filter);
