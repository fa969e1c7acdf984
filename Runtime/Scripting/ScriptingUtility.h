#pragma once
// The engine-side operations behind the object model of the script
// interface: finding objects and components by managed type, messages by
// name, destruction from script, script objects made with `new`, object
// equality, and the native class a script class stands for. The internal
// calls of Object, Component, GameObject and ScriptableObject are thin shells
// over these.
//
// Sections: class mapping; finding; messages; destroying; script objects;
// wrappers and identity.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoIncludes.h"

class MonoScript;

// ---- Class mapping ---------------------------------------------------------------------------------
// The first of the class and its bases that is an "OvanaEngine" class named
// like a registered native class ("ScriptableObject" counts as
// "MonoBehaviour"); -1 when none.
int GetClassIDForScriptClass(MonoClass* klass);
// The managed class of a System.Type; null when none.
MonoClass* ScriptingClassFromType(MonoReflectionType* type);

// ---- Finding -----------------------------------------------------------------------------------------
enum FindObjectsMode
{
    kFindAnyButDontSave = 0,
    kFindSceneObjects = 1,
    kFindAnything = 2,
};
// The wrappers of the loaded objects of the type, run-time objects first
// (newest first), then loaded ones in load order; null after a logged error.
MonoArray* FindAllObjectsOfType(MonoReflectionType* type, FindObjectsMode mode);
// Inactive game objects are searched too.
MonoObject* GetComponentOfType(GameObject& gameObject, MonoReflectionType* type);
MonoArray* GetComponentsOfType(GameObject& gameObject, MonoReflectionType* type, bool typedArray, bool recursive,
                               bool includeInactive);
MonoObject* GetComponentByTypeName(GameObject& gameObject, const char* name);

// ---- Messages ------------------------------------------------------------------------------------------
// True when any script component had the method.
bool SendMessageToScripts(GameObject& gameObject, const char* name, MonoObject* argument);
bool SendMessageUpwards(GameObject& gameObject, const char* name, MonoObject* argument);
bool BroadcastMessageToScripts(GameObject& gameObject, const char* name, MonoObject* argument);

// ---- Destroying ------------------------------------------------------------------------------------------
// Instance ID 0 or a missing object does nothing.
void DestroyObjectFromScripting(int32_t instanceID, float delay);

// ---- Script objects ---------------------------------------------------------------------------------------
MonoScript* FindScriptForScriptableClass(MonoClass* klass);
void CreateScriptableObjectFromManaged(MonoObject* object);

// ---- Wrappers and identity ----------------------------------------------------------------------------------
MonoObject* InstanceIDToScriptingObject(int32_t instanceID);
// The same for code that may run on the loading thread (threaded): the
// instance-ID map is probed under the object-creation lock and a missing
// object is read from its file at once.
MonoObject* InstanceIDToScriptingObjectThreaded(int32_t instanceID, bool threaded);
// A side is null when its reference is null or its object is gone.
bool ScriptingCompareObjects(MonoObject* a, MonoObject* b);
// A managed array of the class holding the objects' wrappers.
MonoArray* CreateWrapperArray(MonoClass* elementClass, Object* const* objects, int count);
