#pragma once
// Game managers (the engine's serialized singletons) and the manager slot
// table through which the engine finds them.
//
// Sections: manager base classes; the slot table; world-playing flag.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class Ray;

// ---- Manager base classes ---------------------------------------------------------
// The player loop and the level load drive managers through these hooks
// without knowing their classes; all are empty here.
class GameManager : public Object
{
    DECLARE_OBJECT_CLASS(GameManager, kGameManagerClassID, Object)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every slot that holds this manager, so no slot dangles.
    ~GameManager() override;

    virtual void PreFixedStep() {}
    virtual void ClothUpdate() {}
    virtual void FixedStep() {}
    virtual void InterpolateStep() {}
    virtual void ResetAfterUnload() {}
    virtual bool RaycastAny(const Ray& ray, float distance, int groupMask);
    virtual void ZeroTimeStep() {}
    virtual void NetworkShutdown() {}
    virtual void NetworkUpdate() {}

    template <class TransferFunction>
    void Transfer(TransferFunction&) {}
};

class GlobalGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(GlobalGameManager, kGlobalGameManagerClassID, GameManager)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    ~GlobalGameManager() override {}
    const char* GetName() const override { return GetClassName().c_str(); }
};

class LevelGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(LevelGameManager, kLevelGameManagerClassID, GameManager)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    ~LevelGameManager() override {}
    const char* GetName() const override { return GetClassName().c_str(); }
};

// ---- The slot table -----------------------------------------------------------------
enum ManagerSlot
{
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kMonoManager = 5,
    kRenderManager = 6,
    kTimeManager = 7,
    kAnimationManager = 8,
    kDelayedCallManager = 9,
    kPhysicsManager = 10,
    kBuildSettings = 11,
    kNotificationManager = 12,
    kQualitySettings = 13,
    kResourceManager = 14,
    kNetworkManager = 15,
    kMasterServerInterface = 16,
    kNavMeshLayers = 17,
    kGlobalManagerCount = 18,
    kSceneSettings = 18,
    kRenderSettings = 19,
    kHaloManager = 20,
    kLightmapSettings = 21,
    kNavMeshSettings = 22,
    kManagerSlotCount = 23,
};

// The class name registered for each slot, in slot order.
extern const char* const kManagerSlotClassNames[kManagerSlotCount];

struct ManagerSlotTable
{
    GameManager* managers[kManagerSlotCount] = {};
    // -1 when no class of the slot's name is registered; the slot then stays empty.
    int classIDs[kManagerSlotCount] = {};

    void InitializeClassIDs();
};

ManagerSlotTable& GetManagerContext();
void InitializeManagerClassIDs();
GameManager* GetManagerFromSlot(int slot);
inline GameManager* GetManagerPtrFromContext(int slot) { return GetManagerFromSlot(slot); }
inline GameManager* GetGameManagerFromContextSlot(int slot) { return GetManagerFromSlot(slot); }
void SetManagerPtrInContext(int slot, GameManager* manager);

// ---- World-playing flag ---------------------------------------------------------------
inline bool IsWorldPlaying() { return true; }

DECLARE_CLASS_ENTRY(GameManager)
DECLARE_CLASS_ENTRY(GlobalGameManager)
DECLARE_CLASS_ENTRY(LevelGameManager)
