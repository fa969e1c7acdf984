// Sections: wrapper to engine object; engine object to wrapper; arguments.

#include "Runtime/Scripting/ScriptingObjectConversion.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

// ---- Wrapper to engine object -------------------------------------------------------------------
int32_t GetInstanceIDFromScriptingWrapper(MonoObject* wrapper)
{
    return wrapper != nullptr ? reinterpret_cast<ScriptingObjectOfEngineObject*>(wrapper)->instanceID : 0;
}

// Tries the stored pointer first, then the instance ID. Null comes from a null wrapper, from an ID
// of 0 without a pointer, or from an ID that does not resolve.
Object* ResolveScriptingWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const ScriptingObjectOfEngineObject& fields = *reinterpret_cast<ScriptingObjectOfEngineObject*>(wrapper);
    if (fields.cachedPtr != nullptr)
        return static_cast<Object*>(fields.cachedPtr);
    if (fields.instanceID == 0)
        return nullptr;
    // The result is not stored in cachedPtr, so a wrapper without a pointer is resolved by ID
    // again on the next call.
    return ResolveObjectOfClass(fields.instanceID, Object::kClassID);
}

void RaiseNullExceptionForWrapper(MonoObject* wrapper)
{
    RaiseNullExceptionObject(wrapper);
}

// ---- Engine object to wrapper ---------------------------------------------------------------------
MonoObject* AttachManagedWrapper(Object& object, MonoObject* wrapper)
{
    // The lock spans both the test and the attaching, so two threads here cannot each give the
    // object a wrapper.
    LockObjectCreation();
    // Another thread may have attached one since the caller looked.
    if (ScriptingObjectPtr existing = object.GetCachedScriptingObject())
    {
        // The wrapper passed in stays unattached, its fields unwritten, so callers must go on with
        // the returned one.
        UnlockObjectCreation();
        return ToMonoObject(existing);
    }
    ScriptingObjectOfEngineObject& fields = *reinterpret_cast<ScriptingObjectOfEngineObject*>(wrapper);
    // ID and pointer are written before the object is given the wrapper, because that last step is
    // what lets other callers find it.
    fields.instanceID = object.GetInstanceID();
    fields.cachedPtr = &object;
    object.SetCachedScriptingObject(ToScriptingObject(wrapper));
    UnlockObjectCreation();
    return wrapper;
}

MonoObject* GetManagedWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // Looked up without the lock; AttachManagedWrapper repeats the test under it, in case another
    // thread attaches a wrapper in between.
    if (ScriptingObjectPtr existing = object->GetCachedScriptingObject())
        return ToMonoObject(existing);
    const int classID = object->GetClassIDVirtual();
    // A script component's managed instance is made only by the component.
    if (Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID))
        return nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    MonoObject* wrapper = manager != nullptr ? manager->CreateObjectForClassID(classID) : nullptr;
    if (wrapper == nullptr)
        return nullptr;
    return AttachManagedWrapper(*object, wrapper);
}

MonoObject* GetTrackedReferenceWrapper(void* native, uint32_t& handle, MonoClass* klass)
{
    if (native == nullptr || klass == nullptr)
        return nullptr;
    ScriptingHost& host = GetScriptingHost();
    if (handle != 0)
    {
        if (ScriptingObjectPtr existing = host.GetHandleTarget(handle))
            return ToMonoObject(existing);
        // The handle's target is gone. Freeing it and storing 0 keeps it from leaking, and if the
        // creation below fails the caller is left with 0 and not with a freed handle.
        host.FreeHandle(handle);
        handle = 0;
    }
    MonoObject* wrapper = ScriptingObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    SetNativePointerField(wrapper, native);
    handle = host.NewWeakHandle(ToScriptingObject(wrapper), false);
    return wrapper;
}

// ---- Arguments -------------------------------------------------------------------------------------
bool StringToTagForScripting(MonoString* name, int& tag)
{
    const std::string text = ScriptingStringToUTF8(name);
    // The tag is written in both cases, so it holds -1 when false is returned with the exception
    // pending.
    tag = StringToTag(text);
    if (tag != -1)
        return true;
    RaiseOvanaException("Tag: %s is not defined!", text.c_str());
    return false;
}
