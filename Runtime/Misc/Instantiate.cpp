// Sections: the remap table; the remap functor; producing clones; copying
// state; instantiation; awaking.
#include "Runtime/Misc/Instantiate.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"

namespace
{
enum : int
{
    kReservedRemapPairs = 64,
    kReservedWriterBlocks = 256,
    // Clones wake like objects made at run time.
    kClonedObjectAwakeMode = 4,
};

// Looks in memory first and loads only when the object is not there. The result can still be null,
// which the callers test.
Object* ResolveForClone(int32_t instanceID)
{
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return LoadObjectFromPersistentManager(instanceID);
}
}

// ---- The remap table ------------------------------------------------------------------------
void TempRemapTable::Insert(int32_t source, int32_t clone)
{
    // The table counts as sorted only while sources arrive in strictly ascending order. After 10
    // and 12, another 12 or an 8 clears the flag; the equal case matters because duplicates are
    // removed only by the sort.
    if (m_Sorted && !m_Pairs.empty() && m_Pairs.back().source >= source)
        m_Sorted = false;
    m_Pairs.push_back(TempRemapPair{source, clone});
}

// Ordering once instead of inserting in order keeps a large hierarchy linear
// apart from the one sort.
void TempRemapTable::EnsureSorted() const
{
    // Reordering happens inside const methods, so even a lookup can move pairs. After an Insert,
    // pointers and iterators obtained earlier must not be used.
    if (m_Sorted)
        return;
    // A stable sort keeps equal sources in insertion order and unique keeps the first of them, so
    // the first clone inserted wins: (12, A), (8, B), (12, C) becomes (8, B), (12, A).
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                     [](const TempRemapPair& a, const TempRemapPair& b) { return a.source < b.source; });
    TempRemapPair* last =
        std::unique(m_Pairs.begin(), m_Pairs.end(),
                    [](const TempRemapPair& a, const TempRemapPair& b) { return a.source == b.source; });
    // This can only shrink the array, so no uninitialized pair is exposed.
    m_Pairs.resize_uninitialized(static_cast<size_t>(last - m_Pairs.begin()));
    m_Sorted = true;
}

// Binary search for the first pair whose source is not below the one wanted; null when that pair
// belongs to another source or there is none.
const TempRemapPair* TempRemapTable::Find(int32_t source) const
{
    EnsureSorted();
    const TempRemapPair* found = std::lower_bound(
        m_Pairs.begin(), m_Pairs.end(), source, [](const TempRemapPair& pair, int32_t id) { return pair.source < id; });
    return found != m_Pairs.end() && found->source == source ? found : nullptr;
}

// Sorts first because duplicates would otherwise be counted.
size_t TempRemapTable::size() const
{
    EnsureSorted();
    return m_Pairs.size();
}

TempRemapTable::const_iterator TempRemapTable::begin() const
{
    EnsureSorted();
    return m_Pairs.begin();
}

TempRemapTable::const_iterator TempRemapTable::end() const
{
    // Once begin has sorted the table this changes nothing, so the two ends of a range loop belong
    // to the same array.
    EnsureSorted();
    return m_Pairs.end();
}

// ---- The remap functor ---------------------------------------------------------------------------
int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    // A reference to something that was cloned is redirected to the clone, and one to anything
    // else is kept. With the pair 10 to 50, a reference to 10 becomes 50 while a reference to 99
    // stays 99, so clones share outside assets with their source.
    const TempRemapPair* pair = m_Table->Find(instanceID);
    return pair != nullptr ? pair->clone : instanceID;
}

// ---- Producing clones --------------------------------------------------------------------------------
Object* ProduceClone(Object& source)
{
    // Only the class is taken from the source here; the state follows in CopyIntoClone, once all
    // clones exist.
    Object* clone = CreateObjectFromClassID(source.GetClassIDVirtual(), 0, kMemBaseObject, kCreateAndRegister);
    if (clone == nullptr)
        return nullptr;
    // Before any data is read, so that the managed instance is of the right class.
    if (Object::IsDerivedFromClassID(source.GetClassIDVirtual(), kMonoBehaviourClassID))
        SetScriptOfComponent(*static_cast<Component*>(clone), GetScriptOfComponent(static_cast<Component&>(source)));
    return clone;
}

// Builds the empty objects and their links depth first, one call for each game object, and records
// each source and clone in the table. The returned transform lets the calling level attach this
// clone to its parent; null means there is nothing to attach.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* clone =
        static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    table.Insert(gameObject.GetInstanceID(), clone->GetInstanceID());

    // The links between a game object and its components are not copied by the
    // transfers: they are made here.
    const GameObject::Container& sourceComponents = gameObject.GetComponentContainerInternal();
    GameObject::Container& cloneComponents = clone->GetComponentContainerInternal();
    cloneComponents.reserve(sourceComponents.size());
    for (size_t i = 0; i < sourceComponents.size(); ++i)
    {
        Component* component = sourceComponents[i].component.Get();
        Component* cloneComponent = component != nullptr ? DynamicCast<Component>(ProduceClone(*component)) : nullptr;
        // A component that is missing or cannot be produced is left out, so later components can
        // have a lower index in the clone than in the source.
        if (cloneComponent == nullptr)
            continue;
        cloneComponents.push_back(
            GameObject::ComponentPair{sourceComponents[i].classID, DeferredObjectPtr<Component>(cloneComponent)});
        // The link has to be made in both directions: the container entry above and this pointer
        // back to the owner.
        cloneComponent->SetGameObjectInternal(clone);
        table.Insert(component->GetInstanceID(), cloneComponent->GetInstanceID());
    }

    if (transform == nullptr)
        return nullptr;
    // Looked up by class and not by index, since indices can differ from the source's.
    Transform* cloneTransform = static_cast<Transform*>(FindComponentOfExactClass(*clone, Transform::kClassID));
    if (cloneTransform == nullptr)
        return nullptr;
    Transform::TransformComList& cloneChildren = cloneTransform->GetChildrenInternal();
    cloneChildren.reserve(transform->GetChildrenCount());
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        // A child that cannot be resolved, or has no game object, is left out.
        Transform* child = transform->GetChildPtr(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childObject == nullptr)
            continue;
        Transform* cloneChild = CloneGameObjectHierarchy(*childObject, child, table);
        if (cloneChild == nullptr)
            continue;
        // Parent and child list are set as a pair, so the cloned hierarchy agrees whichever way it
        // is walked.
        cloneChild->GetParentReferenceInternal().SetObject(cloneTransform);
        cloneChildren.push_back(DeferredObjectPtr<Transform>(cloneChild));
    }
    return cloneTransform;
}

// ---- Copying state --------------------------------------------------------------------------------------
namespace
{
// References travel as raw instance IDs: the copy flag has bit 0 clear.
void CopyIntoClone(Object& source, Object& clone, BlockMemoryCacheWriter& writer, ReferenceRemapTransfer& remap)
{
    {
        // The inner scope ends the write transfer before its blocks are read back.
        StreamWriteTransfer write(kPerformObjectCopy, 0, -2, 0);
        write.SetCacheWriter(writer);
        source.VirtualRedirectTransfer(write);
        write.CompleteWriting();
    }
    // The length written bounds the read, as the last block may be only partly filled.
    const size_t size = writer.GetFileLength();
    MemoryCacherReadBlocks blocks(writer.GetBlocks().data(), writer.GetBlocks().size(), size,
                                  BlockMemoryCacheWriter::kBlockSize);
    StreamReadTransfer read(kPerformObjectCopy);
    read.SetCacheReader(blocks, 0, size);
    clone.VirtualRedirectTransfer(read);
    read.End();
    // Must come after the read, which fills the clone with the source's own instance IDs; this
    // pass replaces those that the table knows.
    clone.VirtualRedirectTransfer(remap);
}
}

// Works in two phases: first every clone is produced, then state is copied pair by pair. An object
// copied early can therefore refer to one copied later, because the table is already complete. The
// clones are not awoken here; the caller does that with AwakeClonedObjects.
Object* InstantiateObject(Object& source, TempRemapTable& table)
{
    table.reserve(kReservedRemapPairs);
    GameObject* gameObject = DynamicCast<GameObject>(&source);
    // Cloning a component clones its whole game object with the children. A component without a
    // game object is cloned alone, like an asset.
    if (Component* component = DynamicCast<Component>(&source))
        gameObject = component->GetGameObjectPtr();
    if (gameObject != nullptr)
    {
        CloneGameObjectHierarchy(*gameObject, GetTransform(*gameObject), table);
    }
    else if (Object* clone = ProduceClone(source))
    {
        table.Insert(source.GetInstanceID(), clone->GetInstanceID());
    }

    // One writer and one remap transfer serve all pairs.
    BlockMemoryCacheWriter writer(kMemIOTemp);
    writer.ReserveBlocks(kReservedWriterBlocks);
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapTransfer remap(functor, kPerformObjectCopy, true);
    // Starting the loop sorts the table. Nothing may be inserted while it runs, though the remap
    // functor may look up pairs, since the table is sorted by then.
    for (const TempRemapPair& pair : table)
    {
        Object* sourceObject = ResolveForClone(pair.source);
        Object* cloneObject = ResolveForClone(pair.clone);
        if (sourceObject != nullptr && cloneObject != nullptr)
            CopyIntoClone(*sourceObject, *cloneObject, writer, remap);
    }

    // Finds the counterpart of the very object passed in: for a component that is the cloned
    // component, not its game object.
    const TempRemapPair* root = table.Find(source.GetInstanceID());
    return root != nullptr ? ResolveForClone(root->clone) : nullptr;
}

// ---- Instantiation ------------------------------------------------------------------------------------------
namespace
{
void AppendCloneToName(Object& clone)
{
    // The suffix is added each time: a clone of "Box" is "Box(Clone)", and a clone of that is
    // "Box(Clone)(Clone)".
    std::string name = clone.GetName();
    name += "(Clone)";
    clone.SetName(name.c_str());
}

// A component's own game object's transform, a game object's transform, else none.
Transform* TransformToPlace(Object& clone)
{
    if (Component* component = DynamicCast<Component>(&clone))
    {
        GameObject* gameObject = component->GetGameObjectPtr();
        return gameObject != nullptr ? GetTransform(*gameObject) : nullptr;
    }
    if (GameObject* gameObject = DynamicCast<GameObject>(&clone))
        return GetTransform(*gameObject);
    return nullptr;
}

// An awake call may destroy the clone (a script that destroys itself).
Object* AwakeClonedObjectsAndFind(TempRemapTable& table, Object* clone)
{
    // The ID is read before awaking, because the pointer may dangle afterwards; looking the ID up
    // again gives null for a destroyed clone.
    const int32_t instanceID = clone != nullptr ? clone->GetInstanceID() : 0;
    AwakeClonedObjects(table);
    return instanceID != 0 ? Object::IDToPointer(instanceID) : nullptr;
}
}

Object* Instantiate(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table(kMemSerializationTemp);
    Object* clone = InstantiateObject(source, table);
    if (clone != nullptr)
    {
        AppendCloneToName(*clone);
        if (Transform* transform = TransformToPlace(*clone))
        {
            // Placed before awaking, so code that runs on awake already sees the final position
            // and rotation.
            transform->SetPosition(position);
            transform->SetRotation(rotation);
        }
    }
    return AwakeClonedObjectsAndFind(table, clone);
}

// Differs from Instantiate only in leaving the transform as it was copied from the source.
Object* CloneObject(Object& source)
{
    TempRemapTable table(kMemSerializationTemp);
    Object* clone = InstantiateObject(source, table);
    if (clone != nullptr)
        AppendCloneToName(*clone);
    return AwakeClonedObjectsAndFind(table, clone);
}

// ---- Awaking --------------------------------------------------------------------------------------------------
void AwakeClonedObjects(TempRemapTable& table)
{
    LoadedObjectQueue queue;
    queue.Reserve(table.size());
    // Clones are queued in ascending order of their source's instance ID, not in hierarchy order.
    for (const TempRemapPair& pair : table)
    {
        if (Object* clone = ResolveForClone(pair.clone))
        {
            // The clone does not keep hide flags from its source; a clone of an object flagged
            // against saving starts without that flag.
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    }
    // Runs only after the loop has queued every clone, when all of them have their state and
    // remapped references.
    queue.AwakeAllForActivation(kClonedObjectAwakeMode);
}
