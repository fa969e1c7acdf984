#pragma once
// In-memory jobs of the transfer kinds: an object to and from a byte vector,
// copying one object's serialized state into another, an object's type tree,
// and collecting everything an object reaches through its references.

#include <cstdint>
#include <set>

#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/TypeTree.h"

class Object;

// The object's write transfer into data (emptied first).
bool WriteObjectToVector(Object& object, ByteVector& data, uint32_t flags = 0);
// The object's read transfer over [0, data size); reading less is not an error.
bool ReadObjectFromVector(Object& object, const ByteVector& data, uint32_t flags = 0);
// The tree rooted at "Base", typed by the object's class name.
void BuildTypeTreeForObject(Object& object, TypeTree& typeTree, uint32_t flags = 0);
// All serialized fields, except the links between a game object and its
// components; the destination is then awoken with mode 4.
void CopyObjectSerializedState(Object& source, Object& destination);
// Adds the object and everything it reaches through references flagged
// kCollectReferenceMetaFlag.
void CollectDontDestroyOnLoadObjects(Object* object, std::set<int32_t>& instanceIDs);

// Follows flagged references depth-first, visiting each object once; never
// rewrites a reference.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>& instanceIDs) : m_InstanceIDs(&instanceIDs) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    std::set<int32_t>* m_InstanceIDs;
};

// Platform ticks (the monotonic clock) to nanoseconds.
uint64_t TimeToNanoseconds(uint64_t ticks);
