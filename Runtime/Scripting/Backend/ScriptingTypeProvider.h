#pragma once
// What the class lookup cache asks on a miss: the script manager finds managed
// classes across the loaded assemblies.

#include "Runtime/Scripting/ScriptingTypes.h"

class IScriptingTypeProvider
{
public:
    virtual MonoClass* FindClass(const char* nameSpace, const char* name) = 0;
    // The class handed out for a runtime class (the same one in this engine).
    virtual MonoClass* ClassForRuntimeClass(MonoClass* runtimeClass) = 0;
    virtual void ReleaseClass(MonoClass* klass) = 0;

protected:
    ~IScriptingTypeProvider() {}
};
