/*
 * Runs an object's own transfer routine against different transfer kinds to serialize it, describe
 * it, copy it or walk its references. Copying combines the other jobs: the two type trees are
 * compared where needed, the source is written to a temporary vector, and the destination is read
 * from it. The reference walk recurses through ReferenceRemapTransfer, with the caller's ID set as
 * both the result and the visited list.
 */
#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kFinishLoadAfterStateCopy = 4;
}

bool WriteObjectToVector(Object& object, ByteVector& data, uint32_t flags)
{
    data.clear();
    MemoryCacheWriter cache(data);
    StreamWriteTransfer transfer(flags, 0, -2, 0);
    transfer.SetCacheWriter(cache);
    object.VirtualRedirectTransfer(transfer);
    // The position is taken before completion and compared with the final vector size, so bytes
    // lost or added while finishing count as a failure too.
    const size_t written = transfer.GetCachedWriter().GetPosition();
    if (!transfer.CompleteWriting() || written != data.size())
    {
        ErrorString("Error while writing serialized data.");
        return false;
    }
    return true;
}

bool ReadObjectFromVector(Object& object, const ByteVector& data, uint32_t flags)
{
    // The reader never writes through the vector.
    MemoryCacheReader cache(const_cast<ByteVector&>(data));
    StreamReadTransfer transfer(flags);
    transfer.SetCacheReader(cache, 0, data.size());
    object.VirtualRedirectTransfer(transfer);
    // Only an end past the data is an error: with 12 bytes, ending at 16 fails and ending at 8
    // passes.
    if (transfer.End() > data.size())
    {
        ErrorString("Error while reading serialized data.");
        return false;
    }
    return true;
}

void BuildTypeTreeForObject(Object& object, TypeTree& typeTree, uint32_t flags)
{
    typeTree = TypeTree();
    // Assigning a TypeTree keeps the target's offset and data pointer, so a reused tree needs
    // these two reset by hand.
    typeTree.m_ByteOffset = -1;
    typeTree.m_DirectPtr = nullptr;
    const RTTI* rtti = ClassIDToRTTI(object.GetClassIDVirtual());
    TypeTreeTransfer transfer(typeTree, flags, &object, rtti != nullptr ? rtti->size : 0);
    // The root names the class; the class routine fills it.
    transfer.BeginField("Base", object.GetClassName(), &object, 0);
    object.VirtualRedirectTransfer(transfer);
    transfer.EndField();
}

void CopyObjectSerializedState(Object& source, Object& destination)
{
    if (source.GetClassIDVirtual() != destination.GetClassIDVirtual())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // For objects with a type tree per instance, an equal class ID does not prove an equal layout,
    // so the trees themselves are compared before any bytes are copied.
    if (source.HasInstanceTypeTree())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        BuildTypeTreeForObject(source, sourceTree, kPerformObjectCopy);
        BuildTypeTreeForObject(destination, destinationTree, kPerformObjectCopy);
        if (!TypeTree::IsEqual(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    ByteVector data(kMemSerializationTemp);
    // kPerformObjectCopy does not include kReadWriteFromSerializedFile, so references travel as
    // raw instance IDs and the destination refers to the same objects as the source.
    WriteObjectToVector(source, data, kPerformObjectCopy);
    ReadObjectFromVector(destination, data, kPerformObjectCopy);
    destination.FinishLoad(kFinishLoadAfterStateCopy);
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kCollectReferenceMetaFlag) == 0 || instanceID == 0)
        return instanceID;
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        object = LoadObjectFromPersistentManager(instanceID);
    if (object == nullptr)
        return instanceID;
    // The ID is inserted before the object is walked. If A refers to B and B back to A, the second
    // visit to A finds its ID present and the recursion stops.
    if (m_InstanceIDs->insert(instanceID).second)
    {
        ReferenceRemapTransfer transfer(*this, 0, false);
        object->VirtualRedirectTransfer(transfer);
    }
    return instanceID;
}

void CollectDontDestroyOnLoadObjects(Object* object, std::set<int32_t>& instanceIDs)
{
    if (object == nullptr)
        return;
    IDCollectorFunctor collector(instanceIDs);
    // The flag is passed by hand because the starting object is not reached through a field;
    // without it the collector would return at once.
    collector.GenerateInstanceID(object->GetInstanceID(), kCollectReferenceMetaFlag);
}

uint64_t TimeToNanoseconds(uint64_t ticks)
{
    // The platform's ticks are the monotonic clock's nanoseconds.
    struct Timebase
    {
        uint64_t numerator;
        uint64_t denominator;
    };
    static const Timebase timebase = {1, 1};
    // Multiplying before dividing keeps the precision of a fractional ratio; with 1/1 the ticks
    // come back unchanged.
    return ticks * timebase.numerator / timebase.denominator;
}
