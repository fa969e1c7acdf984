#pragma once
// Unloading unused assets: a mark-and-sweep over the engine's object graph
// around one full collection of the managed heap, so that objects held only
// by script variables count as used. Objects of serialized files are only
// deleted from memory; a later reference loads them again. Main thread only.
//
// Sections: the scripting host's part; the collector; the collection.

#include <cstdint>
#include <vector>

#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// ---- The scripting host's part -------------------------------------------------------------
// The managed collection, and what the sweep asks about script components, is
// the scripting host's (ScriptingHost.h). A full collection of every generation:
void CollectManagedHeap();

// ---- The collector -------------------------------------------------------------------------------
class GarbageCollector : public GenerateIDFunctor
{
public:
    GarbageCollector() : m_CurrentObject(nullptr) {}
    // Marks a referenced object that is in memory; always returns instanceID.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

    void Mark(Object& object);
    // With sceneRule a scene game object's components are marked directly
    // (its Transform without following it).
    void Collect(const std::vector<Object*>& roots, bool sceneRule);

private:
    std::vector<Object*> m_WorkStack;
    Object* m_CurrentObject;
};

// ---- The collection --------------------------------------------------------------------------------
void GarbageCollectSharedAssets();
