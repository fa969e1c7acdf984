#pragma once
// PPtr: a typed reference to an engine object, held as its instance ID.
// Dereferencing resolves through the instance-ID map and loads a missing
// positive ID from its file; a gone run-time object gives null.

#include <cstdint>

class Object;

// The resolution rule; classID is the class the reference is typed by. An
// object of another class (a damaged file) resolves to null.
Object* ResolveObjectOfClass(int32_t instanceID, int classID);

template <class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return Resolve() == nullptr; }

    T* Resolve() const
    {
        if (m_InstanceID == 0)
            return nullptr;
        return static_cast<T*>(ResolveObjectOfClass(m_InstanceID, T::kClassID));
    }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }
    T& operator*() const { return *Resolve(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

private:
    int32_t m_InstanceID;
};
