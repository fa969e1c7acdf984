#pragma once
// The object model started once per test process with this area's classes,
// the class doubles and a few recording message handlers.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"

struct DeliveredMessage
{
    int classID;
    int32_t instanceID;
    int messageID;
    intptr_t data;
};

// What the recording handlers received, in order.
std::vector<DeliveredMessage>& DeliveredMessages();
// Message IDs that the script double's can-handle check accepts.
std::vector<int>& ScriptDoubleHandledMessages();
// The instance ID of the first object made at run time.
int32_t FirstRuntimeInstanceID();

// Makes an object by class ID and registers it; destroyed by the scope's end.
class ScopedObject
{
public:
    explicit ScopedObject(int classID) : m_Object(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister)) {}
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
