#pragma once
// SceneSettings: the level manager (slot 18) that carries a level's
// occlusion data, the query mode, the renderers the data's objects stand
// for and the occlusion portals its gates stand for. Its class set-up makes
// and frees the scene registry.
//
// Sections: occlusion portals; the class; transfer.

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/OcclusionData.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/dynamic_array.h"


// ---- Occlusion portals ----------------------------------------------------------------------
// What the occlusion set-up needs of a portal component: its gate and
// whether it is open. A portal component implements it beside its Object base.
class OcclusionPortalGate
{
public:
    virtual ~OcclusionPortalGate() {}
    virtual bool IsOpen() const = 0;
    virtual void SetGateIndex(int gate) = 0;
};

// The portal of an entry when it is loaded (no loading), else null.
OcclusionPortalGate* FindOcclusionPortal(const PPtr<Object>& entry);

// ---- The class --------------------------------------------------------------------------------
class SceneSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(SceneSettings, kSceneSettingsClassID, LevelGameManager)
public:
    using RendererArray = dynamic_array<PPtr<Renderer>>;
    using PortalArray = dynamic_array<PPtr<Object>>;

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);
    ~SceneSettings() override;

    // The registry sets the occlusion data up again at the next camera.
    void FinishLoad(int mode) override;

    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    uint32_t GetQueryMode() const { return m_QueryMode; }
    const RendererArray& GetPVSObjectsArray() const { return m_PVSObjectsArray; }
    const PortalArray& GetPVSPortalsArray() const { return m_PVSPortalsArray; }
    // Replaces the data with a block loaded from bytes (none when they are
    // empty or invalid).
    void SetOcclusionBytes(const uint8_t* bytes, size_t size);
    void SetPVSObjectsArray(const RendererArray& objects) { m_PVSObjectsArray = objects; }
    void SetPVSPortalsArray(const PortalArray& portals) { m_PVSPortalsArray = portals; }

    DECLARE_OBJECT_SERIALIZE()

private:
    void FreeOcclusionData();

    OcclusionData* m_OcclusionData;
    uint32_t m_QueryMode;
    RendererArray m_PVSObjectsArray;
    PortalArray m_PVSPortalsArray;
};

DECLARE_CLASS_ENTRY(SceneSettings)

// The manager of slot 18, or null when the level has none.
SceneSettings* GetSceneSettings();

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    dynamic_array<uint8_t> bytes(kMemPVSTemp);
    if (transfer.IsWriting() && m_OcclusionData != nullptr)
        bytes.assign(m_OcclusionData->GetBytes(), m_OcclusionData->GetBytes() + m_OcclusionData->GetSize());
    transfer.Transfer("m_PVSData", bytes);
    if (transfer.IsReading())
        SetOcclusionBytes(bytes.data(), bytes.size());
    transfer.Align();
    transfer.Transfer("m_QueryMode", m_QueryMode);
    transfer.Transfer("m_PVSObjectsArray", m_PVSObjectsArray);
    transfer.Transfer("m_PVSPortalsArray", m_PVSPortalsArray);
}
