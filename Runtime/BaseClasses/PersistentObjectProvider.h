#pragma once
// What the object model asks of the persistent manager: loading an object that
// a reference names but that is not live yet, and the file-local identifiers
// used by reference transfers. The persistent manager installs itself; until
// then nothing is loadable and references to missing objects resolve to null.

#include <cstdint>

class Object;

class PersistentObjectProvider
{
public:
    virtual ~PersistentObjectProvider() {}

    // Main-thread load on demand; null when no file holds the object.
    virtual Object* LoadFromActivationQueue(int32_t instanceID) = 0;
    // Loading-thread read; null when no file holds the object.
    virtual Object* ReadObject(int32_t instanceID) = 0;
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Detaches a destroyed object from its file.
    virtual void UnpersistObject(int32_t instanceID, int flags) = 0;
    virtual int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID) = 0;
    virtual void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID) = 0;
};

void SetPersistentObjectProvider(PersistentObjectProvider* provider);
PersistentObjectProvider* GetPersistentObjectProvider();
