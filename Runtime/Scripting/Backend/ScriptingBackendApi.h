#pragma once
// Thin operations over the runtime's embedding interface for the rest of the
// scripting host: calling a handle, garbage-collector handles, objects,
// classes and methods.
//
// Sections: calls; handles; objects; classes; methods.

#include <cstdint>
#include <vector>

#include "Runtime/Scripting/Backend/MethodHandle.h"

class MethodLookupCache;

// ---- Calls --------------------------------------------------------------------------------
inline bool ScriptingMethodIsInstance(const MethodHandle& method) { return method.isInstance; }
// A handle with a direct entry is entered with the target and the exception
// slot only; others go through the runtime's invoke. A boolean result of a
// direct entry comes back boxed, like the runtime's.
MonoObject* ScriptingMethodInvoke(const MethodHandle& method, MonoObject* target, void** arguments,
                                  MonoException** exception);
// The boolean result itself, without boxing; false on an exception.
bool ScriptingMethodInvokeBoolean(const MethodHandle& method, MonoObject* target, void** arguments,
                                  MonoException** exception);
// Runs the parameterless ".ctor" the object's own class declares, if any.
void ScriptingInvokeDefaultConstructor(MonoObject* object, MonoException** exception);

// ---- Handles ----------------------------------------------------------------------------------
MonoObject* ScriptingGCHandleGetTarget(uint32_t handle);
void ScriptingGCHandleFree(uint32_t handle);
uint32_t ScriptingGCHandleNewWeak(MonoObject* object);
uint32_t ScriptingGCHandleNewPinned(MonoObject* object);

// ---- Objects ----------------------------------------------------------------------------------
// The constructor is not run.
MonoObject* ScriptingObjectNew(MonoClass* klass);
MonoObject* ScriptingObjectNewChecked(MonoClass* klass);
MonoClass* ScriptingObjectGetClass(MonoObject* object);

// ---- Classes ------------------------------------------------------------------------------------
bool ScriptingClassIsEnum(MonoClass* klass);
const char* ScriptingClassGetName(MonoClass* klass);
const char* ScriptingClassGetNamespace(MonoClass* klass);
MonoClass* ScriptingClassGetParent(MonoClass* klass);
// Counts interfaces.
bool ScriptingClassIsSubclassOf(MonoClass* derived, MonoClass* base);
void ScriptingClassGetMethods(MethodLookupCache& cache, MonoClass* klass, std::vector<const MethodHandle*>& out);

// ---- Methods ---------------------------------------------------------------------------------------
const char* ScriptingMethodGetName(const MethodHandle& method);
int ScriptingMethodGetArgumentCount(const MethodHandle& method);
MonoClass* ScriptingMethodGetFirstArgumentClass(const MethodHandle& method);
MonoClass* ScriptingMethodGetReturnClass(const MethodHandle& method);
bool ScriptingMethodHasAttribute(const MethodHandle& method, MonoClass* attributeClass);
