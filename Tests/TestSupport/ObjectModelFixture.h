#pragma once
// Starting the object model in a test or benchmark process, and the class
// doubles that test environments register under real class IDs in place of
// classes whose owners are not linked in.
//
// Sections: start-up; scoped objects (and the sweep); doubles; tables of doubles.

#include <algorithm>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

// ---- Start-up ----------------------------------------------------------------------------
// The base classes' entry functions followed by those a process adds, in the
// order added.
class ClassEntryTable
{
public:
    ClassEntryTable();
    ClassEntryTable& Add(ClassEntryFunction entry);
    ClassEntryTable& Add(const ClassEntryFunction* entries, int count);
    ClassEntryTable& Add(const std::vector<ClassEntryFunction>& entries);

    // RegisterAllClasses over the table, then InitializeObjectModel.
    void RegisterAndInitialize() const;
    // The same, with the registry's highest class ID raised to maximumClassID
    // (test classes above the player's own IDs) before the object model starts.
    void RegisterAndInitialize(int maximumClassID) const;

private:
    std::vector<ClassEntryFunction> m_Entries;
};

// ---- Scoped objects ------------------------------------------------------------------------
// Destroys, when it goes, every object made or loaded while it lived. A
// persistent manager leaves the objects it loaded behind, and the next one
// gives out the same instance IDs: a later load would find them there.
class ObjectSweep
{
public:
    ObjectSweep() { Object::FindObjectsOfType(0, &m_Before); }
    ~ObjectSweep() { Sweep(); }
    // At once (while the graphics device the objects may need is still there).
    void Sweep()
    {
        std::vector<Object*> now;
        Object::FindObjectsOfType(0, &now);
        std::vector<int32_t> made;
        for (Object* object : now)
            if (std::find(m_Before.begin(), m_Before.end(), object) == m_Before.end())
                made.push_back(object->GetInstanceID());
        // An object can take others with it: each is looked up again first.
        for (auto id = made.rbegin(); id != made.rend(); ++id)
            if (Object* object = Object::IDToPointer(*id))
                DestroyEngineObject(object);
    }
    ObjectSweep(const ObjectSweep&) = delete;
    ObjectSweep& operator=(const ObjectSweep&) = delete;

private:
    std::vector<Object*> m_Before;
};

// Makes an object by class ID and registers it; destroyed at the scope's end.
class ScopedObject
{
public:
    explicit ScopedObject(int classID)
        : m_Object(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister))
    {
    }
    ~ScopedObject() { DestroyEngineObject(m_Object); }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

    Object* get() const { return m_Object; }
    template <class T>
    T& as() const { return *static_cast<T*>(m_Object); }
    Object* release()
    {
        Object* object = m_Object;
        m_Object = nullptr;
        return object;
    }

private:
    Object* m_Object;
};

// The same for an object of T's own class, used through T.
template <class T>
class ScopedObjectOf
{
public:
    ScopedObjectOf() : m_Object(T::kClassID) {}
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    T* get() const { return static_cast<T*>(m_Object.get()); }

private:
    ScopedObject m_Object;
};

// ---- Doubles -------------------------------------------------------------------------------
template <class T>
Object* ProduceDouble(MemoryLabel label, ObjectCreationMode mode)
{
    return NewObjectWithLabel<T>(label, OVANA_SOURCE_FILE, __LINE__, label, mode);
}

template <int ID>
class ComponentDouble : public Component
{
public:
    ComponentDouble(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

// Assets: a named object and nothing more.
template <int ID>
class NamedObjectDouble : public NamedObject
{
public:
    NamedObjectDouble(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

// ---- Tables of doubles ---------------------------------------------------------------------
struct ClassDoubleRecord
{
    int classID;
    const char* name;
    int baseClassID;
    ObjectFactory factory; // null: abstract
};

// Registers a base class that is a real class of the object model (not a
// double of the table) when the registry does not know it yet.
using RegisterRealBaseFunction = void (*)(int baseClassID);

namespace class_double_detail
{
void RegisterDouble(const ClassDoubleRecord* table, int count, const ClassDoubleRecord& record,
                    RegisterRealBaseFunction registerRealBase);

template <const ClassDoubleRecord* Table, int Count, RegisterRealBaseFunction RegisterRealBase>
struct Entries
{
    template <int Index>
    static void RegisterAt()
    {
        RegisterDouble(Table, Count, Table[Index], RegisterRealBase);
    }

    template <int Index>
    static int EntryAt()
    {
        RegisterInitializeClass(Table[Index].classID, &RegisterAt<Index>, nullptr, nullptr, nullptr);
        return Table[Index].classID;
    }

    template <int... Indexes>
    static std::vector<ClassEntryFunction> Make(std::integer_sequence<int, Indexes...>)
    {
        return {&EntryAt<Indexes>...};
    }
};
}

// One entry function per record of Table, for RegisterAllClasses. Classes
// register in ascending ID, so a double's base may not be known yet: a base
// from the same table registers first, any other goes to RegisterRealBase.
template <const ClassDoubleRecord* Table, int Count, RegisterRealBaseFunction RegisterRealBase = nullptr>
std::vector<ClassEntryFunction> ClassDoubleEntries()
{
    return class_double_detail::Entries<Table, Count, RegisterRealBase>::Make(std::make_integer_sequence<int, Count>());
}
