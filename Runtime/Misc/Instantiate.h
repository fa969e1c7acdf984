#pragma once
// Cloning engine objects at run time. An asset is cloned alone; a game object,
// or a component of one, is cloned with its game object, all components and
// the whole transform hierarchy below it. Every clone is first made empty;
// then each source is written into memory and read back into its clone; then
// every reference among the clones that named a source is redirected to that
// source's clone; finally the clones are awoken together like freshly loaded
// objects. Main thread only.
//
// Sections: the remap table; the remap functor; instantiation.

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Utilities/dynamic_array.h"

class GameObject;
class Object;
class Transform;

// ---- The remap table -----------------------------------------------------------------------
struct TempRemapPair
{
    int32_t source;
    int32_t clone;
};

// Source instance ID -> clone instance ID, ordered by source ID. Pairs are
// appended while the clones are made and ordered once, on the first lookup or
// walk after an insert; a source inserted twice keeps its first pair.
class TempRemapTable
{
public:
    using const_iterator = const TempRemapPair*;

    explicit TempRemapTable(MemoryLabel label = kMemSerializationTemp) : m_Pairs(label), m_Sorted(true) {}

    void reserve(size_t count) { m_Pairs.reserve(count); }
    void Insert(int32_t source, int32_t clone);
    // The clone of source, or null.
    const TempRemapPair* Find(int32_t source) const;

    size_t size() const;
    const_iterator begin() const;
    const_iterator end() const;

private:
    void EnsureSorted() const;

    mutable dynamic_array<TempRemapPair> m_Pairs;
    mutable bool m_Sorted;
};

// ---- The remap functor -------------------------------------------------------------------------
// References to sources become references to their clones; references to
// objects outside the cloned set keep naming the originals.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable* m_Table;
};

// ---- Instantiation ------------------------------------------------------------------------------
// The clone, named "(Clone)" after the source, placed in world space (when it
// has a transform to place) before anything is awoken; null when nothing
// could be cloned.
Object* Instantiate(Object& source, const Vector3f& position, const Quaternionf& rotation);
// The same without placing.
Object* CloneObject(Object& source);
// Makes and fills every clone and records it in table; the caller awakes
// them (AwakeClonedObjects) and owns the table.
Object* InstantiateObject(Object& source, TempRemapTable& table);
// A new, empty, registered object of the source's class; a script component
// already has the source's script.
Object* ProduceClone(Object& source);
// The clone of transform, or null when none was given. Components and child
// transforms that cannot be resolved are skipped.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table);
// Hide flags cleared, then all awoken in the activation order (mode 4).
void AwakeClonedObjects(TempRemapTable& table);
