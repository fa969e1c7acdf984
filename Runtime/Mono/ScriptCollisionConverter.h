#pragma once
// What the script component hands a collision message's handler: the
// physics bindings install the conversion of a collision report into its
// managed form; until then (the Null converter) a handler with a parameter
// gets null, and one without runs as it is.

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptCollisionConverter
{
public:
    virtual ~ScriptCollisionConverter() = default;
    // Null when the report has no managed form (no such classes loaded).
    virtual MonoObject* ConvertCollision(const void* report) = 0;
};

class NullScriptCollisionConverter : public ScriptCollisionConverter
{
public:
    MonoObject* ConvertCollision(const void*) override { return nullptr; }
};

// The caller keeps ownership; null puts the NullScriptCollisionConverter back.
void SetScriptCollisionConverter(ScriptCollisionConverter* converter);
ScriptCollisionConverter& GetScriptCollisionConverter();
bool IsScriptCollisionConverterInstalled();
