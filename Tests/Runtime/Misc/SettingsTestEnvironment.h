#pragma once
// The object model started once per test process with the base classes, this
// area's managers and stand-ins for the asset classes the built-in resource
// table names (registered under their real class IDs), plus a persistent
// manager double that "holds" objects a test puts into it.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// A load of a held instance ID creates an object of its class with that ID.
class HoldingPersistentObjectProvider : public PersistentObjectProvider
{
public:
    HoldingPersistentObjectProvider() { SetPersistentObjectProvider(this); }
    ~HoldingPersistentObjectProvider() override;

    void Hold(int32_t instanceID, int classID) { m_Held[instanceID] = classID; }

    Object* LoadFromActivationQueue(int32_t instanceID) override;
    Object* ReadObject(int32_t instanceID) override { return LoadFromActivationQueue(instanceID); }
    bool IsObjectAvailable(int32_t instanceID) override { return m_Held.count(instanceID) != 0; }
    void UnpersistObject(int32_t, int) override {}
    int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID) override { return fileID * 100000 + pathID * 2; }
    void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID) override
    {
        fileID = instanceID / 100000;
        pathID = (instanceID % 100000) / 2;
    }

    std::vector<int32_t> loads;

private:
    std::map<int32_t, int> m_Held;
    std::vector<Object*> m_Made;
};

// A manager of this area's, made and registered for the scope.
template <class T>
using ScopedManager = ScopedObjectOf<T>;
