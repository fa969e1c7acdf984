/*
 * Holds one shared table that maps fixed slot numbers to manager pointers and to the class IDs
 * expected there. The class IDs are looked up by name from a slot-ordered list, so that list and
 * the slot numbers must stay in step. The table doesn't own its managers; a manager clears its own
 * entries when destroyed.
 */
#include "Runtime/BaseClasses/GameManager.h"

IMPLEMENT_OBJECT_CLASS(GameManager, kAbstractClass)
IMPLEMENT_OBJECT_CLASS(GlobalGameManager, kAbstractClass)
IMPLEMENT_OBJECT_CLASS(LevelGameManager, kAbstractClass)

const char* const kManagerSlotClassNames[kManagerSlotCount] = {
    "PlayerSettings",     "InputManager",     "TagManager",          "AudioManager",
    "ScriptMapper",       "MonoManager",      "RenderManager",       "TimeManager",
    "AnimationManager",   "DelayedCallManager", "PhysicsManager",    "BuildSettings",
    "NotificationManager", "QualitySettings", "ResourceManager",     "NetworkManager",
    "MasterServerInterface", "NavMeshLayers", "SceneSettings",       "RenderSettings",
    "HaloManager",        "LightmapSettings", "NavMeshSettings",
};

GameManager::~GameManager()
{
    ManagerSlotTable& table = GetManagerContext();
    for (GameManager*& slot : table.managers)
    {
        if (slot == this)
            slot = nullptr;
    }
}

bool GameManager::RaycastAny(const Ray&, float, int)
{
    return false;
}

// The classes must be registered before this runs, since an unknown name leaves its slot at -1.
void ManagerSlotTable::InitializeClassIDs()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        classIDs[slot] = -1;
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        classIDs[slot] = StringToClassID(kManagerSlotClassNames[slot]);
}

ManagerSlotTable& GetManagerContext()
{
    static ManagerSlotTable table;
    return table;
}

void InitializeManagerClassIDs()
{
    GetManagerContext().InitializeClassIDs();
}

GameManager* GetManagerFromSlot(int slot)
{
    // Valid slots are 0 to 22, so -1 or 23 gives null.
    if (slot < 0 || slot >= kManagerSlotCount)
        return nullptr;
    return GetManagerContext().managers[slot];
}

void SetManagerPtrInContext(int slot, GameManager* manager)
{
    if (slot < 0 || slot >= kManagerSlotCount)
        return;
    GetManagerContext().managers[slot] = manager;
}
