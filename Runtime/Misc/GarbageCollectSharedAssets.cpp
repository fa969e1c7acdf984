// Sections: scratch marks; the scripting host's part; the collector; the
// collection (roots, managed survivors, sweep, report).
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ThreadedLoading.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Scratch marks ---------------------------------------------------------------------------
namespace
{
// Progress marks kept in an object's own scan flags. Survival depends on kFinished, not kReached:
// an object that is reached but still on the work stack has not had its references followed yet.
enum : uint32_t
{
    kReached = Object::kUnusedAssetReached,
    kFinished = Object::kUnusedAssetReferencesScanned,
    // Set when a script component has no managed instance left after the managed collection. It
    // does not mean unused: the sweep tests it apart from kFinished.
    kInstanceLost = 0x40u,
};

enum : int
{
    kDontSaveHideFlag = 4,
};

// The collector's transfer flags; no class transfer tests them.
const uint32_t kGarbageCollectorTransferFlags = 0x2002000u;

bool HasMark(const Object& object, uint32_t mark) { return (object.GetUnusedAssetScanFlags() & mark) != 0; }

void AddMarks(Object& object, uint32_t marks)
{
    object.SetUnusedAssetScanFlags(object.GetUnusedAssetScanFlags() | marks);
}

bool IsScriptComponent(const Object& object)
{
    return Object::IsDerivedFromClassID(object.GetClassIDVirtual(), kMonoBehaviourClassID);
}

// Objects with this hide flag are roots, and the sweep tests the flag again just before it
// deletes.
bool HasDontSave(const Object& object) { return (object.GetHideFlags() & kDontSaveHideFlag) != 0; }

int CountLiveObjects() { return Object::FindObjectsOfType(Object::kClassID, nullptr); }
} // namespace

// ---- The scripting host's part -------------------------------------------------------------
namespace
{
bool HasManagedInstance(Object& scriptComponent)
{
    return GetScriptingHost().HasManagedInstance(scriptComponent);
}

bool PrepareForUnload(Object& scriptComponent)
{
    return GetScriptingHost().PrepareForUnload(scriptComponent);
}
} // namespace

void CollectManagedHeap()
{
    GetScriptingHost().CollectManagedHeap();
}

// ---- The collector -------------------------------------------------------------------------------
void GarbageCollector::Mark(Object& object)
{
    // Such an object is finished at once and never enters the work stack, so its transfer is not
    // run.
    if (object.ShouldSkipReferenceScan())
    {
        AddMarks(object, kReached | kFinished);
        return;
    }
    // The mark must be set before the object is followed, or a cycle would never end: with A
    // referring to B and B to A, B's reference finds A already reached and does not push it again.
    // Mark itself does not test this; its callers do.
    AddMarks(object, kReached);
    m_WorkStack.push_back(&object);
}

// Called back by the transfer for the references of the object that Collect has just popped. Newly
// found objects go on the same work stack, so a deep graph lengthens the stack vector and not the
// call stack.
int32_t GarbageCollector::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    if (instanceID == 0)
        return instanceID;
    // References to objects that are not in memory are never loaded here.
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr && !HasMark(*object, kReached))
        Mark(*object);
    return instanceID;
}

// Also drains whatever earlier calls to Mark left on the work stack, so it can be called with no
// roots at all.
void GarbageCollector::Collect(const std::vector<Object*>& roots, bool sceneRule)
{
    for (Object* root : roots)
    {
        GameObject* gameObject = sceneRule ? DynamicCast<GameObject>(root) : nullptr;
        if (gameObject != nullptr && !gameObject->IsPersistent())
        {
            // The game object's own transfer is skipped; the loop below visits its components
            // instead.
            AddMarks(*gameObject, kReached | kFinished);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                if (component == nullptr || HasMark(*component, kReached))
                    continue;
                // The caller passes every non-persistent game object as a root, so parents and
                // children in a scene need not be found through their transforms.
                if (gameObject->GetComponentClassIDAtIndex(i) == kTransformClassID)
                    AddMarks(*component, kReached | kFinished);
                else
                    Mark(*component);
            }
        }
        else if (!HasMark(*root, kReached))
            Mark(*root);
    }

    ReferenceRemapTransfer transfer(*this, kGarbageCollectorTransferFlags, false);
    while (!m_WorkStack.empty())
    {
        Object* object = m_WorkStack.back();
        m_WorkStack.pop_back();
        m_CurrentObject = object;
        object->VirtualRedirectTransfer(transfer);
        // Set only after the transfer has reported the object's references.
        AddMarks(*object, kReached | kFinished);
    }
    m_CurrentObject = nullptr;
}

// ---- The collection --------------------------------------------------------------------------------
namespace
{
// Instance IDs instead of pointers: deleting one object may take others with it, so each ID is
// resolved again when its turn comes.
struct SweepLists
{
    std::vector<int32_t> unload;
    std::vector<int32_t> scriptUnload;
    std::vector<int32_t> reload;
};

// A script component finished by the first pass keeps its strong handle, so what its managed
// instance refers to outlives the managed collection. The answer must be the same when handles are
// weakened and when they are restored, so Collect must not run in between.
bool SkipsScriptHandle(const Object& object)
{
    return IsScriptComponent(object) && HasMark(object, kFinished);
}

void SortLiveObjectForSweep(Object& object, SweepLists& lists)
{
    if (!IsScriptComponent(object))
    {
        if (HasMark(object, kFinished))
            return;
        // Sweep has already dealt with unfinished game objects, so one found here is reported and
        // left alive.
        if (DynamicCast<GameObject>(&object) != nullptr)
        {
            ErrorString("Marking game object for unloading BUG");
            return;
        }
        lists.unload.push_back(object.GetInstanceID());
        return;
    }
    Component& scriptComponent = static_cast<Component&>(object);
    GameObject* gameObject = scriptComponent.GetGameObjectPtr();
    // Only a script component without a game object is unloaded by itself; one on a game object is
    // left to the unloading of that game object.
    if (gameObject == nullptr && !HasMark(object, kFinished))
    {
        lists.scriptUnload.push_back(object.GetInstanceID());
        return;
    }
    if (!HasMark(object, kInstanceLost))
        return;
    if (gameObject != nullptr)
        GetScriptingHost().RebuildScriptInstance(object);
    lists.reload.push_back(object.GetInstanceID());
}

// Game objects go first, together with their components. The list of live objects is taken after
// that, so it holds no pointer to a component just deleted.
void Sweep(const std::vector<int32_t>& gameObjects)
{
    for (int32_t instanceID : gameObjects)
    {
        GameObject* gameObject = DynamicCast<GameObject>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && !HasMark(*gameObject, kFinished))
            UnloadGameObjectAndComponents(*gameObject);
    }

    SweepLists lists;
    std::vector<Object*> live;
    Object::FindObjectsOfType(Object::kClassID, &live);
    for (Object* object : live)
        SortLiveObjectForSweep(*object, lists);

    for (int32_t instanceID : lists.scriptUnload)
    {
        Object* object = Object::IDToPointer(instanceID);
        // When the host answers false the object stays in memory.
        if (object != nullptr && PrepareForUnload(*object))
            DeleteObjectInternal(object);
    }
    for (int32_t instanceID : lists.unload)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !HasDontSave(*object) && !HasMark(*object, kFinished))
            DeleteObjectInternal(object);
    }
    for (int32_t instanceID : lists.reload)
    {
        if (instanceID == 0)
            continue;
        Object* object = PPtr<Object>(instanceID).Resolve();
        if (object == nullptr)
            continue;
        // The cast holds because only script components are put on the reload list.
        if (static_cast<Component*>(object)->GetGameObjectPtr() != nullptr)
            GetThreadedLoading().ReloadFromDisk(*object);
        else
            DeleteObjectInternal(object);
    }
}
} // namespace

// Example: an asset held only by a variable of a scene script is missed by the first pass and its
// handle is weakened. The script's own handle stays strong, so the wrapper survives,
// RestoreScriptHandle returns true, and the second pass finishes the asset before the sweep.
void GarbageCollectSharedAssets()
{
    const uint64_t startTicks = GetAbsoluteTime();
    const int liveAtStart = CountLiveObjects();

    std::vector<Object*> live;
    Object::FindObjectsOfType(Object::kClassID, &live);
    std::vector<Object*> roots;
    std::vector<Object*> withWrapper;
    std::vector<int32_t> gameObjects;
    for (Object* object : live)
    {
        // Marks left from an earlier run would make unused objects look finished, so all are
        // cleared before the first Collect.
        object->SetUnusedAssetScanFlags(0);
        if (object->GetCachedScriptingObject() != nullptr)
            withWrapper.push_back(object);
        if (object->GetClassIDVirtual() == kAssetBundleClassID)
            roots.push_back(object);
        else if (DynamicCast<GameObject>(object) != nullptr)
        {
            gameObjects.push_back(object->GetInstanceID());
            // A scene game object is always a root; a persistent one needs the hide flag here, or
            // a reference found later.
            if (!object->IsPersistent() || HasDontSave(*object))
                roots.push_back(object);
        }
        else if (HasDontSave(*object))
            roots.push_back(object);
    }
    // A manager may already be among the roots through its hide flag; Collect skips the second
    // entry.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        if (GameManager* manager = GetManagerFromSlot(slot))
            roots.push_back(manager);

    GarbageCollector collector;
    collector.Collect(roots, true);

    // Held only weakly for the managed collection, a wrapper survives only
    // when a script still refers to it.
    for (Object* object : withWrapper)
        if (!SkipsScriptHandle(*object))
            object->WeakenScriptHandle();
    CollectManagedHeap();
    for (Object* object : withWrapper)
    {
        if (SkipsScriptHandle(*object))
            continue;
        // The restore stands first in the condition so that it runs for every weakened handle,
        // even when the object is already reached.
        if (object->RestoreScriptHandle() && !HasMark(*object, kReached))
            collector.Mark(*object);
        if (IsScriptComponent(*object) && !HasManagedInstance(*object))
            AddMarks(*object, kInstanceLost);
    }
    // No new roots: this follows only the objects queued by Mark in the loop above.
    collector.Collect(std::vector<Object*>(), false);

    LockObjectCreation();
    Sweep(gameObjects);
    const int liveAfterSweep = CountLiveObjects();
    UnlockObjectCreation();
    // Closing files takes the file mutex, which comes before the instance-ID
    // map's in the lock order: never while holding the map.
    GetThreadedLoading().UnloadUnusedFiles();
    const int liveAtEnd = CountLiveObjects();

    // Ticks become nanoseconds, then seconds, then milliseconds in the report: 5,000,000 ns is
    // 0.005 s and prints as 5 ms.
    const float seconds = static_cast<float>(TimeToNanoseconds(GetAbsoluteTime() - startTicks) * 1e-9);
    PrintfConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d. Operation took %f ms.\n",
                  liveAtStart - liveAfterSweep, liveAtEnd, seconds * 1000.0f);
}
