#pragma once
// LODGroup: groups the renderers of one object into up to 8 levels of
// detail, each valid down to a screen-relative height. A group on an active
// game object has a record in the LOD manager (index 0 while disabled, so
// its renderers are culled) and writes its index and each renderer's level
// bits into the renderers' scene nodes.
//
// Sections: levels; the class; transfer.

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- Levels ---------------------------------------------------------------------------------
struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("renderer", renderer);
    }
};

struct LOD
{
    // The level is used while the object's screen-relative height is above it.
    float screenRelativeHeight = 0.0f;
    dynamic_array<LODRenderer> renderers{kMemDynamicArray};

    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("screenRelativeHeight", screenRelativeHeight);
        transfer.Transfer("renderers", renderers);
        transfer.Align();
    }
};

// ---- The class --------------------------------------------------------------------------------
class LODGroup : public Component
{
    DECLARE_OBJECT_CLASS(LODGroup, kLODGroupClassID, Component)
public:
    using LODArray = std::vector<LOD, STLAllocator<LOD, kMemDynamicArray>>;

    LODGroup(MemoryLabel label, ObjectCreationMode mode);
    ~LODGroup() override;

    void FinishLoad(int mode) override;
    // Keeps the first 8 levels.
    void CheckConsistency() override;
    void Reset() override;
    // Three levels at 0.6, 0.3 and 0.1, without renderers.
    void ResetWithContext() override;
    void Deactivate(int operation) override;

    void Register();
    void Unregister();
    void RegisterCachedRenderers();
    void ClearCachedRenderers();
    void SetLODGroupIndex(int index);
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    void RemoveFromCachedRenderers(Renderer& renderer);
    void GetLODMaskForRenderer(const Renderer& renderer, uint32_t& groupIndex, uint32_t& mask) const;
    // "OnTransformChanged".
    void TransformChanged(int changeMask);

    Vector3f GetWorldReferencePoint() const;
    float GetWorldSize() const;
    const LODArray& GetLODs() const { return m_LODs; }
    void SetLODs(const LODArray& lods) { m_LODs = lods; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    void SetSize(float size) { m_Size = size; }
    float GetSize() const { return m_Size; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // The instance IDs of the renderers this group claimed.
    const dynamic_array<int32_t>& GetCachedRenderers() const { return m_CachedRenderers; }

    DECLARE_OBJECT_SERIALIZE()

private:
    // Writes the group's index and a renderer's mask into its scene node.
    void WriteNode(Renderer& renderer, uint32_t mask, bool setMask) const;
    // A claimed renderer that still exists and still names this group; null otherwise.
    Renderer* ResolveCachedRenderer(int32_t instanceID) const;

    Vector3f m_LocalReferencePoint;
    float m_Size;
    LODArray m_LODs;
    int32_t m_LODGroupIndex;
    bool m_Enabled;
    float m_ScreenRelativeTransitionHeight;
    // By instance ID: a renderer destroyed while no camera services are
    // installed cannot take itself off the list, and must not be reached.
    dynamic_array<int32_t> m_CachedRenderers;
};

DECLARE_CLASS_ENTRY(LODGroup)

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_LocalReferencePoint", m_LocalReferencePoint);
    transfer.Transfer("m_Size", m_Size);
    transfer.Transfer("m_ScreenRelativeTransitionHeight", m_ScreenRelativeTransitionHeight);
    transfer.Transfer("m_LODs", m_LODs);
    transfer.Transfer("m_Enabled", m_Enabled, 1);
}
