#pragma once
// A persistent manager that "holds" the objects a test gives it and records
// every request, so tests can see when references load on demand.

#include <map>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentObjectProvider.h"

class RecordingPersistentObjectProvider : public PersistentObjectProvider
{
public:
    RecordingPersistentObjectProvider() { SetPersistentObjectProvider(this); }
    ~RecordingPersistentObjectProvider() override { SetPersistentObjectProvider(nullptr); }

    // A load of instanceID creates an object of classID and registers it.
    void HoldInFile(int32_t instanceID, int classID) { m_Files[instanceID] = classID; }

    Object* LoadFromActivationQueue(int32_t instanceID) override
    {
        loads.push_back(instanceID);
        return Make(instanceID, kCreateAndRegister);
    }
    Object* ReadObject(int32_t instanceID) override
    {
        reads.push_back(instanceID);
        return Make(instanceID, kCreateDeferRegistration);
    }
    bool IsObjectAvailable(int32_t instanceID) override { return m_Files.count(instanceID) != 0; }
    void UnpersistObject(int32_t instanceID, int) override { unpersisted.push_back(instanceID); }
    int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID) override { return fileID * 1000 + pathID * 2; }
    void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID) override
    {
        fileID = 0;
        pathID = instanceID / 2;
    }

    std::vector<int32_t> loads;
    std::vector<int32_t> reads;
    std::vector<int32_t> unpersisted;
    std::vector<Object*> made;

private:
    Object* Make(int32_t instanceID, ObjectCreationMode mode)
    {
        auto found = m_Files.find(instanceID);
        if (found == m_Files.end())
            return nullptr;
        Object* object = CreateObjectFromClassID(found->second, instanceID, kMemBaseObject, mode);
        made.push_back(object);
        return object;
    }

    std::map<int32_t, int> m_Files;
};
