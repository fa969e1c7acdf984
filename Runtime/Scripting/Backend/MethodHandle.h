#pragma once
// One managed method as native code calls it. Made and released only by a
// method factory (ScriptingMethodFactory.h); owned by the method lookup cache.

#include "Runtime/Scripting/ScriptingTypes.h"

// How a direct entry hands back its result. Only these three shapes get a
// direct entry: any other value-type result would come back unboxed, where
// callers expect an object.
enum class DirectReturn : unsigned char
{
    kVoid,
    kObject,
    kBoolean,
};

struct MethodHandle
{
    // Never null in a handle.
    MonoMethod* method;
    // Compiled code entered as entry(target, &exception); set only for instance
    // methods without parameters.
    void* directEntry;
    bool isInstance;
    DirectReturn directReturn;
};
