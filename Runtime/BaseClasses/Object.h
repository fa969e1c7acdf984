#pragma once
// Object: the base of every engine object (game objects, components, assets,
// game managers), with its identity, flags, memory label and managed wrapper.
//
// Sections: Object; instance IDs and the map; creation and destruction;
// casts. Class declaration macros are in ObjectDefines.h; references in
// PPtr.h and DeferredObjectPtr.h (both included at the end).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ScriptingHost.h"

class StreamWriteTransfer;
class StreamReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;

// ---- Object -------------------------------------------------------------------
class Object
{
public:
    enum : int { kClassID = kObjectClassID };
    static const char* GetClassStringStatic() { return "Object"; }
    static void RegisterNativeClassStatic();

    enum : uint32_t
    {
        kPersistentFlag = 1u,
        kHideFlagsMask = 0xFu,
        // Scratch marks of the unused-asset scan.
        kUnusedAssetScanMask = 0xFF0u,
        kUnusedAssetReached = 0x10u,
        kUnusedAssetReferencesScanned = 0x20u,
    };

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The virtual operations, in slot order after the two destructors.
    virtual void FinishLoad(int mode);
    virtual void FinishLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void ResetWithContext();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool ShouldSkipReferenceScan() const;
    virtual int GetClassIDVirtual() const;
    virtual void SetHideFlags(int flags);
    virtual int GetRuntimeMemorySize() const;
    virtual bool HasInstanceTypeTree() const;
    virtual void VirtualRedirectTransfer(StreamWriteTransfer& transfer);
    virtual void VirtualRedirectTransfer(StreamReadTransfer& transfer);
    virtual void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer);
    virtual void VirtualRedirectTransfer(TypeTreeTransfer& transfer);

    int32_t GetInstanceID() const { return m_InstanceID; }
    // Stores the ID only; registration is separate (RegisterInstanceID).
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsPersistent() const { return (m_Flags & kPersistentFlag) != 0; }
    void SetIsPersistent(bool persistent);
    int GetHideFlags() const { return static_cast<int>(m_HideFlagsWord & kHideFlagsMask); }
    uint32_t GetUnusedAssetScanFlags() const { return m_HideFlagsWord & kUnusedAssetScanMask; }
    void SetUnusedAssetScanFlags(uint32_t flags)
    {
        m_HideFlagsWord = (m_HideFlagsWord & ~kUnusedAssetScanMask) | (flags & kUnusedAssetScanMask);
    }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    const std::string& GetClassName() const { return ClassIDToString(GetClassIDVirtual()); }

    // Managed wrapper: a non-null wrapper is kept alive by a pinned handle.
    void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_ScriptObject; }
    uint32_t GetScriptHandle() const { return m_ScriptHandle; }
    void WeakenScriptHandle();
    bool RestoreScriptHandle();

    // Class registry, as seen from Object.
    static int StringToClassID(const char* name) { return ::StringToClassID(name); }
    static int StringToClassID(const std::string& name) { return ::StringToClassID(name); }
    static int GetSuperClassID(int classID) { return ::GetSuperClassID(classID); }
    static bool IsDerivedFromClassID(int derived, int base) { return ::IsDerivedFromClassID(derived, base); }
    static void FindAllDerivedClasses(int base, std::vector<int>& out, bool onlyNonAbstract)
    {
        ::FindAllDerivedClasses(base, out, onlyNonAbstract);
    }

    // Instance IDs and the map.
    static Object* IDToPointer(int32_t instanceID);
    static Object* IDToPointerThreadSafe(int32_t instanceID);
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDNoLock(Object* object);
    static bool IsInstanceIDAvailable(int32_t instanceID);
    static void ClearIDsOfLoadedObjects(int32_t* instanceIDs, int count);
    static void ResetRuntimeInstanceIDCounter();

    // Queries over live objects; a null output only counts.
    static int FindObjectsOfType(int classID, std::vector<Object*>* out, bool sorted = false);
    static int FindAllDerivedObjects(int classID, std::vector<int32_t>* out, bool sorted = false);

private:
    void DetachScriptingObject();

    int32_t m_InstanceID;
    uint32_t m_Flags;
    MemoryLabel m_MemoryLabel;
    uint32_t m_HideFlagsWord;
    uint32_t m_ScriptHandle;
    ScriptingObjectPtr m_ScriptObject;

    friend Object* AllocateAndAssignInstanceID(Object* object);
    friend Object* AllocateAndAssignInstanceIDNoLock(Object* object);
};

// ---- Instance IDs and the map ---------------------------------------------------
// Under the mutex: gives the object the next run-time ID and registers it.
Object* AllocateAndAssignInstanceID(Object* object);
// The same for a caller that holds the mutex.
Object* AllocateAndAssignInstanceIDNoLock(Object* object);
void LockObjectCreation();
void UnlockObjectCreation();
// PPtr resolution from any thread.
Object* ResolveInstanceIDThreadSafe(int32_t instanceID);
// Null for IDs below 1, else the persistent manager's load on demand.
Object* LoadObjectFromPersistentManager(int32_t instanceID);
int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID);
void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID);

// ---- Creation and destruction -----------------------------------------------------
// Instance ID 0 assigns a new run-time ID. Neither Reset nor FinishLoad is called.
Object* CreateObjectFromClassID(int classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);
// The only way to end an engine object; null is ignored.
void DestroyEngineObject(Object* object);
// Destructor and free without locking; callers destroying many objects hold the mutex.
void DeleteObjectInternal(Object* object);

void SetDisableImmediateDestruction(bool disable);
// The thread that resolves references without locking; InitializeAllClasses
// records the thread that runs the start-up.
void RecordObjectMainThread();
bool GetDisableImmediateDestruction();

// ---- Casts -----------------------------------------------------------------------
template <class T>
T* DynamicCast(Object* object)
{
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDVirtual(), T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

template <class T>
const T* DynamicCast(const Object* object)
{
    return DynamicCast<T>(const_cast<Object*>(object));
}

#include "Runtime/BaseClasses/DeferredObjectPtr.h"
#include "Runtime/BaseClasses/PPtr.h"
