#pragma once
// What the object model asks of the scripting host for an engine object's
// managed wrapper: garbage-collector handles and clearing the wrapper's cached
// native pointer. The scripting host installs the hooks at start-up; without
// them an object keeps no handle.

#include <cstdint>

class ScriptingObject;
using ScriptingObjectPtr = ScriptingObject*;

struct ScriptingObjectHooks
{
    uint32_t (*newPinnedHandle)(ScriptingObjectPtr object);
    uint32_t (*newWeakHandle)(ScriptingObjectPtr object, bool trackResurrection);
    ScriptingObjectPtr (*getHandleTarget)(uint32_t handle);
    void (*freeHandle)(uint32_t handle);
    // Writes 0 into the wrapper's pointer to its native object.
    void (*clearNativePointer)(ScriptingObjectPtr object);
};

// The hooks are copied; null removes them.
void SetScriptingObjectHooks(const ScriptingObjectHooks* hooks);
const ScriptingObjectHooks* GetScriptingObjectHooks();
