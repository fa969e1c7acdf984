// Sections: construction and virtual operations; managed wrapper; instance IDs
// and the map; reference resolution; creation and destruction; queries.
#include "Runtime/BaseClasses/Object.h"

#include <algorithm>
#include <thread>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceIDCounter.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Runtime/BaseClasses/ScriptingHost.h"

namespace
{
// Shared by all threads and advanced under the instance ID mutex, or two objects could receive the
// same ID.
InstanceIDCounter gRuntimeInstanceIDs = MakeRuntimeInstanceIDCounter();
bool gDisableImmediateDestruction = false;
// Null until SetPersistentObjectProvider is called, so each use here tests it first. It is never
// freed here.
PersistentObjectProvider* gPersistentObjectProvider = nullptr;

// Starts as the thread that first asks for it; RecordObjectMainThread overwrites that. The
// function-local static is initialized on first use, so it does not depend on the order of static
// initialization across files.
std::thread::id& ObjectMainThread()
{
    static std::thread::id mainThread = std::this_thread::get_id();
    return mainThread;
}
}

// ---- Construction and virtual operations ---------------------------------------
Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0), m_Flags(0), m_MemoryLabel(label), m_HideFlagsWord(0), m_ScriptHandle(0),
      m_ScriptObject(nullptr)
{
}

Object::~Object()
{
    // The caller holds the mutex (DestroyEngineObject) or owns the object alone.
    if (InstanceIDMap* map = GetInstanceIDMap())
    {
        // SetInstanceID can store an ID without registering it, so another live object may own the
        // map entry for the same ID. That entry must survive, hence the comparison with this.
        if (m_InstanceID != 0 && map->Find(m_InstanceID) == this)
            map->Erase(m_InstanceID);
    }
    if (m_ScriptObject != nullptr || m_ScriptHandle != 0)
        SetCachedScriptingObject(nullptr);
    m_InstanceID = 0;
}

void Object::RegisterNativeClassStatic()
{
    RegisterNativeClass(kClassID, -1, "Object", sizeof(Object), nullptr, true);
}

// The defaults from here on do nothing or give an empty answer, so a derived class overrides only
// the operations it needs.
void Object::FinishLoad(int) {}
void Object::FinishLoadThreaded() {}
void Object::CheckConsistency() {}
void Object::Reset() {}
void Object::ResetWithContext() {}
const char* Object::GetName() const { return ""; }
void Object::SetName(const char*) {}
bool Object::ShouldSkipReferenceScan() const { return false; }
int Object::GetClassIDVirtual() const { return kClassID; }
void Object::SetHideFlags(int flags)
{
    // The word is shared with the unused-asset scan marks, so only the low four bits change. With
    // a word of 0x31 and flags 0x12 the result is 0x32: the mark 0x30 stays and the excess bit
    // 0x10 is dropped.
    m_HideFlagsWord = (m_HideFlagsWord & ~kHideFlagsMask) | (static_cast<uint32_t>(flags) & kHideFlagsMask);
}
int Object::GetRuntimeMemorySize() const { return 0; }
bool Object::HasInstanceTypeTree() const { return false; }
void Object::VirtualRedirectTransfer(StreamWriteTransfer&) {}
void Object::VirtualRedirectTransfer(StreamReadTransfer&) {}
void Object::VirtualRedirectTransfer(ReferenceRemapTransfer&) {}
void Object::VirtualRedirectTransfer(TypeTreeTransfer&) {}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentFlag;
    else
        m_Flags &= ~kPersistentFlag;
}

// ---- Managed wrapper ----------------------------------------------------------------
void Object::DetachScriptingObject()
{
    ScriptingHost& host = GetScriptingHost();
    // The wrapper is handled first, while the handle still keeps it alive; once the handle is
    // freed it could be collected.
    if (m_ScriptObject != nullptr)
        host.ClearNativePointer(m_ScriptObject);
    if (m_ScriptHandle != 0)
        host.FreeHandle(m_ScriptHandle);
    m_ScriptHandle = 0;
    m_ScriptObject = nullptr;
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
    {
        if (m_ScriptObject != nullptr)
            DetachScriptingObject();
        return;
    }
    // Replacing a wrapper must not leak the handle that kept the old one.
    ScriptingHost& host = GetScriptingHost();
    if (m_ScriptHandle != 0)
        host.FreeHandle(m_ScriptHandle);
    m_ScriptHandle = host.NewPinnedHandle(wrapper);
    m_ScriptObject = wrapper;
}

// Lets the wrapper be collected while keeping a way back to it: afterwards m_ScriptObject is null
// and m_ScriptHandle holds the weak handle that RestoreScriptHandle reads.
void Object::WeakenScriptHandle()
{
    if (m_ScriptHandle == 0)
        return;
    ScriptingHost& host = GetScriptingHost();
    ScriptingObjectPtr target = host.GetHandleTarget(m_ScriptHandle);
    // The weak handle must exist before the old handle is released, and it is stored only after
    // DetachScriptingObject, which sets both fields to zero.
    const uint32_t weak = host.NewWeakHandle(target, true);
    DetachScriptingObject();
    m_ScriptHandle = weak;
}

// Turns the handle back into a pinned one. False means there was no handle or its target is gone,
// and the object then has neither handle nor wrapper.
bool Object::RestoreScriptHandle()
{
    if (m_ScriptHandle == 0)
        return false;
    ScriptingHost& host = GetScriptingHost();
    ScriptingObjectPtr target = host.GetHandleTarget(m_ScriptHandle);
    host.FreeHandle(m_ScriptHandle);
    // Cleared before the call below, which would otherwise free the same handle a second time.
    m_ScriptHandle = 0;
    if (target == nullptr)
        return false;
    SetCachedScriptingObject(target);
    return true;
}

// ---- Instance IDs and the map -----------------------------------------------------
Object* AllocateAndAssignInstanceIDNoLock(Object* object)
{
    // The ID is assigned before registration because the map entry is keyed by it.
    object->m_InstanceID = gRuntimeInstanceIDs.Next();
    Object::RegisterInstanceIDNoLock(object);
    return object;
}

Object* AllocateAndAssignInstanceID(Object* object)
{
    ObjectMutexLock lock(GetInstanceIDMapMutex());
    return AllocateAndAssignInstanceIDNoLock(object);
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    if (InstanceIDMap* map = GetInstanceIDMap())
        map->Insert(object->GetInstanceID(), object);
}

void Object::RegisterInstanceID(Object* object)
{
    ObjectMutexLock lock(GetInstanceIDMapMutex());
    RegisterInstanceIDNoLock(object);
}

// Takes no lock and loads nothing: null means only that no object is registered under the ID now.
// Other threads use IDToPointerThreadSafe.
Object* Object::IDToPointer(int32_t instanceID)
{
    InstanceIDMap* map = GetInstanceIDMap();
    return map ? map->Find(instanceID) : nullptr;
}

Object* Object::IDToPointerThreadSafe(int32_t instanceID)
{
    ObjectMutexLock lock(GetInstanceIDMapMutex());
    return IDToPointer(instanceID);
}

// Holds off registration and thread-safe lookups until UnlockObjectCreation. Each call needs its
// matching unlock, and code in between uses the NoLock variants.
void LockObjectCreation()
{
    GetInstanceIDMapMutex().Lock();
}

void UnlockObjectCreation()
{
    GetInstanceIDMapMutex().Unlock();
}

// True also covers an object that is not loaded but that the provider can supply, so IDToPointer
// may still return null for it.
bool Object::IsInstanceIDAvailable(int32_t instanceID)
{
    if (IDToPointer(instanceID) != nullptr)
        return true;
    return gPersistentObjectProvider && gPersistentObjectProvider->IsObjectAvailable(instanceID);
}

// Leaves in the array the IDs that still need loading. Entries keep their places: with only 12
// loaded, 10, 12, 14 becomes 10, 0, 14.
void Object::ClearIDsOfLoadedObjects(int32_t* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (IDToPointer(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

void Object::ResetRuntimeInstanceIDCounter()
{
    // The counter is shared with AllocateAndAssignInstanceID, which draws from it under this same
    // mutex.
    ObjectMutexLock lock(GetInstanceIDMapMutex());
    gRuntimeInstanceIDs.AdvanceTo(kRuntimeInstanceIDAfterGlobalManagers);
}

void SetPersistentObjectProvider(PersistentObjectProvider* provider)
{
    gPersistentObjectProvider = provider;
}

PersistentObjectProvider* GetPersistentObjectProvider()
{
    return gPersistentObjectProvider;
}

// Without a provider the result is 0, which reference resolution treats as a null reference.
int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID)
{
    return gPersistentObjectProvider ? gPersistentObjectProvider->FileIDToInstanceID(fileID, pathID) : 0;
}

void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    if (gPersistentObjectProvider)
    {
        gPersistentObjectProvider->InstanceIDToLocalIdentifier(instanceID, fileID, pathID);
        return;
    }
    fileID = 0;
    pathID = 0;
}

// ---- Reference resolution -----------------------------------------------------------
Object* LoadObjectFromPersistentManager(int32_t instanceID)
{
    if (instanceID < 1 || gPersistentObjectProvider == nullptr)
        return nullptr;
    return gPersistentObjectProvider->LoadFromActivationQueue(instanceID);
}

// The path for the main thread: an unlocked lookup, then a load on demand. IDs below zero can be
// found in the map but are never loaded.
static Object* ResolveInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return LoadObjectFromPersistentManager(instanceID);
}

Object* ResolveInstanceIDThreadSafe(int32_t instanceID)
{
    // The main thread takes the unlocked path and loads through the activation queue. Other
    // threads look up under the mutex and, failing that, have the provider read the object
    // directly.
    if (std::this_thread::get_id() == ObjectMainThread())
        return ResolveInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointerThreadSafe(instanceID))
        return object;
    if (instanceID < 1 || gPersistentObjectProvider == nullptr)
        return nullptr;
    return gPersistentObjectProvider->ReadObject(instanceID);
}

static Object* CheckClass(Object* object, int classID)
{
    // Everything derives from Object, so asking for that class needs no registry query.
    if (object == nullptr || classID == Object::kClassID)
        return object;
    return IsDerivedFromClassID(object->GetClassIDVirtual(), classID) ? object : nullptr;
}

Object* ResolveObjectOfClass(int32_t instanceID, int classID)
{
    return CheckClass(ResolveInstanceID(instanceID), classID);
}

// A word is either an object's address, which is even, or an instance ID with the low bit set as a
// tag. Clearing the tag gives the ID, so 101 yields 100; only even IDs can be stored this way.
// Zero yields 0.
int32_t GetDeferredObjectInstanceID(uintptr_t word)
{
    if (word == 0 || (word & 1u))
        return static_cast<int32_t>(static_cast<intptr_t>(word & ~static_cast<uintptr_t>(1)));
    return reinterpret_cast<Object*>(word)->GetInstanceID();
}

// Compares without resolving, so a tagged word neither loads its object nor changes.
bool DeferredObjectWordNames(uintptr_t word, const Object& object)
{
    if (word & 1u)
        return GetDeferredObjectInstanceID(word) == object.GetInstanceID();
    return word == reinterpret_cast<uintptr_t>(&object);
}

Object* ResolveDeferredObjectWord(uintptr_t& word, int classID)
{
    // Covers 0 and 1, the null reference without and with the tag.
    if (word < 2)
    {
        word = 0;
        return nullptr;
    }
    const int32_t instanceID = GetDeferredObjectInstanceID(word);
    Object* object = CheckClass(ResolveInstanceID(instanceID), classID);
    // The word is replaced by the plain address, or by 0 if the object was not found or has the
    // wrong class. In that case the ID is gone and later calls return null at once.
    word = reinterpret_cast<uintptr_t>(object);
    return object;
}

// ---- Creation and destruction ---------------------------------------------------------
Object* CreateObjectFromClassID(int classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const RTTI* record = ClassIDToRTTI(classID);
    // A class without a factory cannot be instantiated, so the caller must expect null for it as
    // well as for an unknown class ID.
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    // A given ID is always stored, but the object is registered only in the two registering modes;
    // in other modes the caller registers it later. With ID 0 the object is registered in every
    // mode, and only kCreateAndRegisterNoLock skips the mutex.
    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        if (mode == kCreateAndRegister)
            Object::RegisterInstanceID(object);
        else if (mode == kCreateAndRegisterNoLock)
            Object::RegisterInstanceIDNoLock(object);
    }
    else if (mode == kCreateAndRegisterNoLock)
    {
        AllocateAndAssignInstanceIDNoLock(object);
    }
    else
    {
        AllocateAndAssignInstanceID(object);
    }
    return object;
}

void DeleteObjectInternal(Object* object)
{
    // The label is a member of the object, so it must be read before the destructor ends the
    // object's lifetime. The destructor is virtual, so the derived parts are destroyed too.
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void DestroyEngineObject(Object* object)
{
    if (object == nullptr)
        return;
    // Must precede the deletion, since it needs the instance ID and the persistent flag of a
    // living object.
    if (object->IsPersistent() && gPersistentObjectProvider)
        gPersistentObjectProvider->UnpersistObject(object->GetInstanceID(), 1);
    // The destructor removes the map entry without locking. Holding the mutex throughout keeps
    // IDToPointerThreadSafe from returning an object that is half destroyed.
    ObjectMutexLock lock(GetInstanceIDMapMutex());
    DeleteObjectInternal(object);
}

// Only stores the flag. DestroyEngineObject does not consult it, so code that must honour it asks
// GetDisableImmediateDestruction.
void SetDisableImmediateDestruction(bool disable)
{
    gDisableImmediateDestruction = disable;
}

bool GetDisableImmediateDestruction()
{
    return gDisableImmediateDestruction;
}

void RecordObjectMainThread()
{
    ObjectMainThread() = std::this_thread::get_id();
}

// ---- Queries ------------------------------------------------------------------------------
namespace
{
// Counts the live objects derived from classID; with out, appends pick(entry) of each.
template <class T, class Pick>
int CollectDerivedObjects(int classID, std::vector<T>* out, Pick pick)
{
    // The map is walked without taking the mutex, so no other thread may register or destroy
    // objects meanwhile. pick must not change the map either.
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return 0;
    int count = 0;
    for (const auto& entry : *map)
    {
        if (!::IsDerivedFromClassID(entry.second->GetClassIDVirtual(), classID))
            continue;
        ++count;
        if (out)
            out->push_back(pick(entry));
    }
    return count;
}
}

// Appends to out without clearing it. Sorting then covers the whole vector, including entries the
// caller had put there, while the returned count covers only the objects found now.
int Object::FindObjectsOfType(int classID, std::vector<Object*>* out, bool sorted)
{
    const int count = CollectDerivedObjects(classID, out, [](const auto& entry) { return entry.second; });
    if (out && sorted && count > 0)
        std::sort(out->begin(), out->end(),
                  [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return count;
}

int Object::FindAllDerivedObjects(int classID, std::vector<int32_t>* out, bool sorted)
{
    // Takes the map's key instead of the pointer, so the results can be kept and resolved later
    // even if objects are destroyed in between.
    const int count = CollectDerivedObjects(classID, out, [](const auto& entry) { return entry.first; });
    if (out && sorted && count > 0)
        std::sort(out->begin(), out->end());
    return count;
}
