#pragma once
// The managed runtime's handle types (MonoObject, MonoClass, MonoMethod, ...)
// and the conversions to the opaque handles the object model keeps.

#include "Runtime/BaseClasses/ScriptingHost.h"

#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

inline MonoObject* ToMonoObject(ScriptingObjectPtr object)
{
    return reinterpret_cast<MonoObject*>(object);
}
inline ScriptingObjectPtr ToScriptingObject(MonoObject* object)
{
    return reinterpret_cast<ScriptingObjectPtr>(object);
}
