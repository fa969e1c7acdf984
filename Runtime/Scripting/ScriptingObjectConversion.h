#pragma once
// How internal calls turn managed wrappers into engine objects and back, and
// read the arguments that need more than a cast (booleans, tags).
//
// Sections: wrapper layouts; wrapper to engine object; engine object to
// wrapper; arguments.
//
// The raising forms set the runtime's pending exception and return null or
// false: the internal call must return at once, so that nothing of its effect
// happens and its locals are destroyed before the script sees the exception.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// ---- Wrapper layouts ---------------------------------------------------------------------------
// The instance data of every managed OvanaEngine.Object (Object.cs declares
// the same two fields in this order): the engine object's instance ID and the
// cached pointer to it, null until a wrapper is bound to a live object.
struct ScriptingObjectOfEngineObject
{
    MonoObject header;
    int32_t instanceID;
    void* cachedPtr;
};

// A wrapper of a native value that is no engine object (AsyncOperation,
// Coroutine, tracked references): one native pointer, 0 when there is none.
struct ScriptingObjectWithNativePointer
{
    MonoObject header;
    void* nativePointer;
};

// The field offsets the managed images must have (checked by the tests).
enum : size_t
{
    kWrapperInstanceIDOffset = offsetof(ScriptingObjectOfEngineObject, instanceID),
    kWrapperCachedPtrOffset = offsetof(ScriptingObjectOfEngineObject, cachedPtr),
    kWrapperNativePointerOffset = offsetof(ScriptingObjectWithNativePointer, nativePointer),
};

inline void* GetNativePointerField(MonoObject* wrapper)
{
    return wrapper != nullptr ? reinterpret_cast<ScriptingObjectWithNativePointer*>(wrapper)->nativePointer : nullptr;
}
inline void SetNativePointerField(MonoObject* wrapper, void* pointer)
{
    reinterpret_cast<ScriptingObjectWithNativePointer*>(wrapper)->nativePointer = pointer;
}

// ---- Wrapper to engine object -------------------------------------------------------------------
// 0 for a null wrapper.
int32_t GetInstanceIDFromScriptingWrapper(MonoObject* wrapper);
// The object behind a wrapper without a class check: the cached pointer when
// set, else the object of its instance ID (loaded on demand; 0 gives null).
Object* ResolveScriptingWrapper(MonoObject* wrapper);

template <class T>
T* TryGetNativeFromManaged(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    // A bound wrapper's pointer is live (the engine clears it when the object
    // goes), but its class is checked like a looked-up one: a wrapper handed
    // in past the script's own types must not be cast to the wrong class.
    if (void* cached = reinterpret_cast<ScriptingObjectOfEngineObject*>(wrapper)->cachedPtr)
        return DynamicCast<T>(static_cast<Object*>(cached));
    return DynamicCast<T>(ResolveScriptingWrapper(wrapper));
}

// Raises the null-reference exception (no message) for a missing object.
void RaiseNullExceptionForWrapper(MonoObject* wrapper);
template <class T>
T* GetNativeFromManaged(MonoObject* wrapper)
{
    T* object = TryGetNativeFromManaged<T>(wrapper);
    if (object == nullptr)
        RaiseNullExceptionForWrapper(wrapper);
    return object;
}

// ---- Engine object to wrapper ---------------------------------------------------------------------
// The object's wrapper, made on first use; null for null, for a script
// component without a managed instance and for a class without a managed class.
MonoObject* GetManagedWrapper(Object* object);
// Writes the wrapper's instance ID and cached pointer and attaches it to the
// object, under the object-creation lock, unless the object has a wrapper
// already: the wrapper the object ends up with is returned.
MonoObject* AttachManagedWrapper(Object& object, MonoObject* wrapper);

// The managed twin of a native value that is no engine object (a tracked
// reference): the live object the weak handle holds, else a new object of the
// class carrying the native pointer, held by a new weak handle. So one native
// value has at most one live twin. Null for a null value or class.
MonoObject* GetTrackedReferenceWrapper(void* native, uint32_t& handle, MonoClass* klass);

// ---- Arguments -------------------------------------------------------------------------------------
// A boolean argument word: true when its low 16 bits are not all zero.
inline bool ScriptingBooleanWordToBool(uint32_t word)
{
    return (word & 0xFFFFu) != 0;
}
// The tag of a name; an unknown name raises "OvanaException" with
// "Tag: <name> is not defined!" and gives false.
bool StringToTagForScripting(MonoString* name, int& tag);
