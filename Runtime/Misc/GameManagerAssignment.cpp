// Sections: default managers; the slot refill.
#include "Runtime/Misc/GameManagerAssignment.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// FinishLoad modes used here.
const int kFinishLoadDefault = 0;
// Mode handed to the managers that came in with a load; those built by CreateDefaultManager get
// mode 0.
const int kFinishLoadFromFile = 3;
} // namespace

// ---- Default managers ---------------------------------------------------------------------------
GameManager* CreateDefaultManager(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    if (object == nullptr)
        return nullptr;
    // Nothing is read from data here, so Reset has to put the default values in before FinishLoad
    // acts on them.
    object->Reset();
    object->FinishLoad(kFinishLoadDefault);
    object->SetName(ClassIDToString(classID).c_str());
    return DynamicCast<GameManager>(object);
}

// ---- The slot refill ------------------------------------------------------------------------------
void AwakeAndAssignGameManagers(LoadedObjectQueue& queue)
{
    // The awake comes before the slots are filled, so the managers from the file have finished
    // loading when they are assigned. Clearing the queue then keeps them from being listed there
    // for a later awake.
    queue.AwakeOneQueue(LoadedObjectQueue::kManagersQueue, kFinishLoadFromFile);
    queue.Clear(LoadedObjectQueue::kManagersQueue);

    std::vector<Object*> managers;
    Object::FindObjectsOfType(GameManager::kClassID, &managers, true);
    // Keyed by each object's own class: a manager of a derived class does not fill the slot of its
    // base.
    std::map<int, std::vector<GameManager*>> byExactClass;
    for (Object* object : managers)
        byExactClass[object->GetClassIDVirtual()].push_back(static_cast<GameManager*>(object));

    ManagerSlotTable& slots = GetManagerContext();
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        GameManager* previous = GetManagerFromSlot(slot);
        // Emptied before the class is looked at, so a slot that expects none (-1) ends up null
        // whatever it held.
        SetManagerPtrInContext(slot, nullptr);
        const int expected = slots.classIDs[slot];
        if (expected == -1)
            continue;
        auto found = byExactClass.find(expected);
        if (found == byExactClass.end())
        {
            SetManagerPtrInContext(slot, CreateDefaultManager(expected));
            continue;
        }
        std::vector<GameManager*>& candidates = found->second;
        GameManager* chosen = candidates.front();
        if (candidates.size() > 1)
        {
            // With A and B loaded and B in the slot, B stays. If the slot was empty, previous is
            // null and matches no candidate, so the front one is taken.
            ErrorString("Multiple managers are loaded of type: " + ClassIDToString(expected));
            // Of several, the one the slot already held stays, so a duplicate
            // brought in by a level does not replace the running manager.
            if (std::find(candidates.begin(), candidates.end(), previous) != candidates.end())
                chosen = previous;
        }
        SetManagerPtrInContext(slot, chosen);
    }
}
