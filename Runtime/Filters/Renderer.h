#pragma once
// Renderer: the common part of every component that draws (mesh, skinned
// mesh and particle renderers). It keeps the enabled and visible state, the
// material list and static-batch subsets, light-probe settings, its record
// in the scene registry (refreshed once per frame through a dirty list), and
// tells scripts and listeners when cameras start or stop seeing it.
//
// Sections: the class (life cycle; BaseRenderer operations; registration and
// the dirty list; visibility and events; materials; placement; light
// probes; fields); the identity transform; script entry points; transfer.

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/EventManager.h"
#include "Runtime/Utilities/LinkedList.h"

// Supported-message bit of a game object with a script handling "OnWillRenderObject".
enum : uint32_t { kSupportsWillRenderObject = 16 };

// Events sent to a renderer's listeners.
enum RendererEvent : int32_t
{
    kRendererBecameVisible = 0,
    kRendererBecameInvisible = 1,
    kRendererDestroyed = 2,
};

class Renderer : public Component, public BaseRenderer
{
    DECLARE_OBJECT_CLASS(Renderer, kRendererClassID, Component)
public:
    using MaterialArray = std::vector<PPtr<Material>, STLAllocator<PPtr<Material>, kMemRenderer>>;
    using SubsetIndexArray = std::vector<uint32_t, STLAllocator<uint32_t, kMemRenderer>>;

    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    // ---- Life cycle ----
    void FinishLoad(int mode) override;
    // The component check, then FixSubsetIndices.
    void CheckConsistency() override;
    void ResetWithContext() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    // Leaves the scene registry and the dirty list at once.
    void Deactivate(int operation) override;

    // ---- BaseRenderer operations ----
    void BecameVisible() override;
    void BecameInvisible() override;
    uint32_t GetLayer() const override;
    void PrefetchQueueData() const override;
    void UpdateTransformInfo() override;
    // Subclasses compute m_LocalAABB; nothing here.
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterialPPtr(int index) const override;
    int GetSubsetIndex(int index) const override;
    // Called for each renderer taken from the dirty list; subclasses extend it.
    virtual void UpdateRenderer();

    // ---- Registration and the dirty list ----
    bool IsRegistered() const { return m_SceneHandle != kInvalidSceneHandle; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    // The registry moved this renderer's record.
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    bool IsInDirtyList() const { return m_DirtyListNode.IsInList(); }
    // Links at the tail of the global dirty list, or unlinks.
    void SetInDirtyList(bool inList);
    // Once per frame: newest first, each unlinked before its update.
    static void UpdateAllDirtyRenderers();

    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    void SetVisible(bool visible);
    bool GetVisible() const { return m_Visible; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    // "OnTransformChanged" (the mask is not looked at); also for subclasses
    // that change what places them.
    void TransformChanged();
    void BoundsChanged();
    // "OnLayersChanged".
    void LayerChanged();

    // ---- Visibility and events ----
    // The callback gets (userData, renderer, RendererEvent); newest first.
    void AddEvent(EventCallback callback, void* userData);
    void RemoveEvent(EventCallback callback, void* userData);

    // ---- Materials ----
    void SetMaterialCount(int count);
    // index must be below the count; no notification.
    void SetMaterial(PPtr<Material> material, int index);
    // This renderer's own instance of the material at index, made when
    // needed and stored there (the list grows to hold it).
    Material* GetMaterial(int index, bool allowInEditMode = false);
    const MaterialArray& GetMaterials() const { return m_Materials; }
    void FixSubsetIndices();
    void ClearSubsetIndices();
    bool IsPartOfStaticBatch() const { return !m_SubsetIndices.empty(); }
    const SubsetIndexArray& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetSubsetIndices(const uint32_t* indices, int count);
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // ---- Placement ----
    Transform& GetTransform();
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // ---- Light probes ----
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    // The anchor's position, else the centre of info's bounds when given,
    // else the centre of the world bounds (the origin when not finite).
    void GetLightProbeInterpolationPosition(Vector3f& out, const TransformInfo* info = nullptr);
    int32_t GetLightProbeSearchHint() const { return m_LightProbeSearchHint; }
    void SetLightProbeSearchHint(int32_t hint) { m_LightProbeSearchHint = hint; }

    // ---- Script entry points ----
    // Null without materials, else the resolved first entry.
    Material* GetSharedMaterial() const;
    // Every slot in order, so every slot then holds an owned instance.
    void GetInstantiatedMaterials(std::vector<Material*>& out);
    void SetSharedMaterial(PPtr<Material> material);
    void SetSharedMaterials(const PPtr<Material>* materials, int count);

    DECLARE_OBJECT_SERIALIZE()

private:
    void UpdateSceneRecord();
    void ResizeMaterials(size_t count);

    // First, next to the renderer part's last fields: filing the render
    // queues reads both (see BaseRenderer).
    MaterialArray m_Materials;
    SubsetIndexArray m_SubsetIndices;
    SceneHandle m_SceneHandle;
    ListNode<Renderer> m_DirtyListNode;
    PPtr<Transform> m_StaticBatchRoot;
    EventList m_Events;
    LODGroup* m_LODGroup;
    bool m_Enabled;
    bool m_Visible;
    bool m_UseLightProbes;
    PPtr<Transform> m_LightProbeAnchor;
    int32_t m_LightProbeSearchHint;
};

DECLARE_CLASS_ENTRY(Renderer)

// ---- The identity transform ------------------------------------------------------------------
// The hidden transform that places statically batched renderers; made by the
// graphics start-up, destroyed by the engine clean-up.
void CreateIdentityTransform();
void DestroyIdentityTransform();
Transform* GetIdentityTransform();

// ---- Helpers ----------------------------------------------------------------------------------
// Exact comparison of all four components.
inline bool Vector4fNotEqual(const Vector4f& a, const Vector4f& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
}

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The four bytes go back to back.
    transfer.Transfer("m_Enabled", m_Enabled, 1);
    transfer.Transfer("m_CastShadows", m_CastShadows);
    transfer.Transfer("m_ReceiveShadows", m_ReceiveShadows);
    transfer.Transfer("m_LightmapIndex", m_LightmapIndex, 1);
    transfer.Transfer("m_LightmapTilingOffset", m_LightmapTilingOffset, 1);
    transfer.Transfer("m_Materials", m_Materials);
    transfer.Transfer("m_SubsetIndices", m_SubsetIndices, 1);
    transfer.Transfer("m_StaticBatchRoot", m_StaticBatchRoot, 1);
    transfer.Transfer("m_UseLightProbes", m_UseLightProbes);
    transfer.Align();
    transfer.Transfer("m_LightProbeAnchor", m_LightProbeAnchor);
    if (transfer.IsReading())
    {
        // Read arrays hold exactly what the file holds.
        if (m_Materials.capacity() != m_Materials.size())
            MaterialArray(m_Materials.begin(), m_Materials.end()).swap(m_Materials);
        if (m_SubsetIndices.capacity() != m_SubsetIndices.size())
            SubsetIndexArray(m_SubsetIndices.begin(), m_SubsetIndices.end()).swap(m_SubsetIndices);
    }
}
