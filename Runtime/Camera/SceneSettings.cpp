// Sections: class; life cycle; occlusion data; portals; the manager.
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS_FULL(SceneSettings, kConcreteClass, &CreateScene, nullptr, &DestroyScene)
IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

// ---- Life cycle -------------------------------------------------------------------------------
SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_OcclusionData(nullptr), m_QueryMode(1), m_PVSObjectsArray(kMemDynamicArray),
      m_PVSPortalsArray(kMemDynamicArray)
{
}

SceneSettings::~SceneSettings()
{
    // Freeing through the shared helper also tells the registry, which may still be using this
    // block.
    FreeOcclusionData();
}

void SceneSettings::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Transfer may just have replaced the block and both arrays, so the registry has to set up
    // from the new ones.
    if (OvanaScene* scene = GetOvanaScene())
        scene->SetOcclusionDirty();
}

// ---- Occlusion data ---------------------------------------------------------------------------
void SceneSettings::FreeOcclusionData()
{
    if (m_OcclusionData == nullptr)
        return;
    // The registry must not keep querying a freed block.
    OvanaScene* scene = GetOvanaScene();
    // Only the registry's own block matters: settings whose data is not in use leave it
    // undisturbed. The comparison must come before the free, while the pointer still names a live
    // block.
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData)
        scene->SetOcclusionDirty();
    OcclusionData::Free(m_OcclusionData);
    // Null makes a second call do nothing, as when the destructor follows SetOcclusionBytes with
    // empty input.
    m_OcclusionData = nullptr;
}

void SceneSettings::SetOcclusionBytes(const uint8_t* bytes, size_t size)
{
    // The old block goes first, so invalid bytes leave no data rather than the previous data.
    FreeOcclusionData();
    m_OcclusionData = OcclusionData::Load(bytes, size);
}

// ---- Portals ----------------------------------------------------------------------------------
OcclusionPortalGate* FindOcclusionPortal(const PPtr<Object>& entry)
{
    // This is a cast across to a sibling base, since OcclusionPortalGate does not derive from
    // Object, so static_cast could not do it. An object that is not loaded or is no portal gives
    // null.
    return dynamic_cast<OcclusionPortalGate*>(Object::IDToPointer(entry.GetInstanceID()));
}

// ---- The manager ------------------------------------------------------------------------------
SceneSettings* GetSceneSettings()
{
    GameManager* manager = GetManagerFromSlot(kSceneSettings);
    // The slot is typed only as GameManager, so the class ID decides whether the cast is valid.
    return manager != nullptr && manager->GetClassIDVirtual() == SceneSettings::kClassID
               ? static_cast<SceneSettings*>(manager)
               : nullptr;
}
