#pragma once
// BaseRenderer: what cameras cull and draw through. Its data (lightmap,
// shadow switches, world matrix, bounds, dirty flags) lives inside every
// renderer component; the component implements the operations.
//
// Sections: custom properties and transform info; the interface; bounds.

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class ChannelAssigns;
class Material;
template <class T>
class PPtr;

// ---- Custom properties and transform info ----------------------------------------------
// Material property overrides applied when the renderer is drawn: property
// name IDs and their values, index for index. The renderer owns the block.
struct RendererCustomProperties
{
    std::vector<int> names;
    std::vector<Vector4f> values;
};

// A world matrix with the world bounds it places.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
};

enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererParticleSystem = 7,
};

// ---- The interface -------------------------------------------------------------------------
class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // The draw call of the render loops, one subset of the renderer at a
    // time, with the channels the current pass reads.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    virtual void UpdateTransformInfo() = 0;
    virtual void BecameVisible() { m_IsVisibleInScene = true; }
    virtual void BecameInvisible() { m_IsVisibleInScene = false; }
    virtual uint32_t GetLayer() const = 0;
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterialPPtr(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }

    // Recomputes the bounds first when a dirty flag is set.
    const AABB& GetWorldAABB();
    void GetWorldAABB(AABB& out) { out = GetWorldAABB(); }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    float GetInverseUniformScale() const { return m_InverseUniformScale; }
    int GetTransformType() const { return m_TransformType; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }

    RendererType GetRendererType() const { return static_cast<RendererType>(m_RendererType); }
    // -1 and 0..255 (-1 stored as 255, none); anything else stores 255 with an error.
    void SetLightmapIndexInt(int index);
    int GetLightmapIndex() const { return m_LightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset) { m_LightmapTilingOffset = tilingOffset; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

    const RendererCustomProperties* GetCustomProperties() const { return m_CustomProperties; }
    // Takes ownership (allocated with kMemRenderer); the previous block is freed.
    void SetCustomProperties(RendererCustomProperties* properties);

protected:
    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    float m_InverseUniformScale;
    int m_TransformType;
    RendererCustomProperties* m_CustomProperties;

    void FreeCustomProperties();
};
