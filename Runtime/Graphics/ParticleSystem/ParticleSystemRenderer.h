#pragma once
// ParticleSystemRenderer: the renderer component that draws the particles of
// the ParticleSystem on its game object, together with those of descendant
// systems that have no renderer of their own (the "system set": depth first,
// a system before its children; a child with its own renderer, or without a
// system, ends the descent there). The render loop culls it by the box the
// system hands over after every update, draws it once per material pass
// (Render), and hands runs of consecutive particle renderers sharing a pass
// to RenderMultiple, which builds groups of up to 5333 particles into one
// chunk of the device's dynamic vertex buffer.
//
// Sections: the class (life cycle; drawing; bounds; the system set; the mesh
// cache; fields); transfer.

#include <cstdint>

#include "Runtime/Filters/BatchInstance.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferNamedType.h"
#include "Runtime/Utilities/dynamic_array.h"

class ChannelAssigns;
class Mesh;
class ParticleSystem;

// ---- The class -----------------------------------------------------------------------------------
class ParticleSystemRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleSystemRenderer, kParticleSystemRendererClassID, Renderer)
public:
    enum RenderMode : int
    {
        kBillboard = 0,
        kStretchedBillboard = 1,
        kHorizontalBillboard = 2,
        kVerticalBillboard = 3,
        kMesh = 4,
    };
    enum SortMode : int
    {
        kSortNone = 0,
        kSortByDistance = 1,
        kSortYoungestFirst = 2,
        kSortOldestFirst = 3,
    };
    enum : int { kMeshCount = 4 };
    // Particles in one chunk: 5333 quads are 21332 vertices, within 16-bit indices.
    static constexpr uint32_t kMaxParticlesPerChunk = 5333;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    // ---- Life cycle ----
    // The renderer's behaviour, then the mesh cache.
    void FinishLoad(int mode) override;
    // The renderer's rules; the size limit at least 0, the normal direction into [0, 1].
    void CheckConsistency() override;
    void Reset() override;

    // ---- Drawing ----
    // Waits for the particle jobs; draws the set in chunks of its own (the
    // only way mesh particles are drawn). The subset is ignored.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // The batch renderer's group drawing for two or more particle renderers
    // sharing one pass.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
    // Whether the render mode is one of the camera-facing quads (0..3):
    // the only ones drawn in groups, and mesh particles (4) draw alone.
    bool DrawsQuads() const { return m_RenderMode >= kBillboard && m_RenderMode <= kVerticalBillboard; }
    float GetSortingFudge() const override { return m_SortingFudge; }

    // ---- Bounds ----
    // The system's box at the end of its update; the renderer waits for the
    // renderer update pass to refresh its world box.
    void SetLocalAABB(const AABB& box);
    const AABB& GetLocalParticleAABB() const { return m_LocalBounds; }
    // The local box carried by the transform's world position and rotation (no scale).
    AABB GetWorldBounds();
    void UpdateLocalAABB() override;
    void UpdateRenderer() override;
    // The renderer's behaviour, then the system's culling.
    void BecameVisible() override;
    void BecameInvisible() override;

    // ---- The system set ----
    // The live particles of every system the renderer draws.
    static uint32_t CountParticles(ParticleSystem& system);
    // The set's box in the renderer's local frame; box starts empty.
    void CalculateBounds(ParticleSystem& system, MinMaxAABB& box);
    // f(system) for every system of the set, in drawing order.
    template <class F>
    static void ForEachDrawnSystem(ParticleSystem& system, F&& f);
    // The system on the renderer's own game object, or null.
    ParticleSystem* GetParticleSystem() const;

    // ---- The mesh cache ----
    // The usable meshes (set, one submesh) packed to the front with their
    // triangle-list indices; rebuilt by FinishLoad.
    void UpdateMeshCache();
    Mesh* GetCachedMesh(int index) const { return m_CachedMeshes[index]; }
    int GetCachedMeshCount() const;
    const dynamic_array<uint16_t>& GetCachedIndices(int index) const { return m_CachedIndices[index]; }

    // ---- Fields ----
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    void SetSortingFudge(float fudge) { m_SortingFudge = fudge; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float direction) { m_NormalDirection = direction; }
    PPtr<Mesh> GetMesh(int index) const { return m_Mesh[index]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Mesh[index] = mesh; }

    DECLARE_OBJECT_SERIALIZE()

private:
    template <class F>
    static void ForEachDrawnChild(Transform& transform, F& f);

    int m_RenderMode;
    int m_SortMode;
    float m_MaxParticleSize;
    float m_CameraVelocityScale;
    float m_VelocityScale;
    float m_LengthScale;
    float m_SortingFudge;
    float m_NormalDirection;
    Mesh* m_CachedMeshes[kMeshCount];
    dynamic_array<uint16_t> m_CachedIndices[kMeshCount];
    PPtr<Mesh> m_Mesh[kMeshCount];
    AABB m_LocalBounds;
};

DECLARE_CLASS_ENTRY(ParticleSystemRenderer)

// ---- The system set -------------------------------------------------------------------------------
ParticleSystem* FindParticleSystemOf(const GameObject& gameObject);
ParticleSystemRenderer* FindParticleSystemRendererOf(const GameObject& gameObject);
GameObject* GameObjectOfSystem(const ParticleSystem& system);

template <class F>
void ParticleSystemRenderer::ForEachDrawnChild(Transform& transform, F& f)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChildPtr(i);
        GameObject* gameObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr || FindParticleSystemRendererOf(*gameObject) != nullptr)
            continue;
        ParticleSystem* system = FindParticleSystemOf(*gameObject);
        if (system == nullptr)
            continue;
        f(*system);
        ForEachDrawnChild(*child, f);
    }
}

template <class F>
void ParticleSystemRenderer::ForEachDrawnSystem(ParticleSystem& system, F&& f)
{
    f(system);
    GameObject* gameObject = GameObjectOfSystem(system);
    if (gameObject == nullptr)
        return;
    if (Transform* transform = FindComponent<Transform>(*gameObject))
        ForEachDrawnChild(*transform, f);
}

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAsInt(transfer, "m_RenderMode", m_RenderMode);
    transfer.Transfer("m_MaxParticleSize", m_MaxParticleSize);
    transfer.Transfer("m_CameraVelocityScale", m_CameraVelocityScale);
    transfer.Transfer("m_VelocityScale", m_VelocityScale);
    transfer.Transfer("m_LengthScale", m_LengthScale);
    transfer.Transfer("m_SortingFudge", m_SortingFudge);
    transfer.Transfer("m_NormalDirection", m_NormalDirection);
    TransferAsInt(transfer, "m_SortMode", m_SortMode);
    transfer.Transfer("m_Mesh", m_Mesh[0]);
    transfer.Transfer("m_Mesh1", m_Mesh[1]);
    transfer.Transfer("m_Mesh2", m_Mesh[2]);
    transfer.Transfer("m_Mesh3", m_Mesh[3]);
}
