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
// Per-renderer shader property values: entries naming a property (its
// FastPropertyName index), its value type and component count, and where
// its values start in the float array. The renderer owns the record.
enum CustomPropertyValueType : uint8_t
{
    kCustomPropertyVector = 1,
    kCustomPropertyMatrix = 4,
};

struct CustomPropertyEntry
{
    int nameIndex;
    uint8_t valueType;
    uint8_t componentCount;
    uint32_t firstValue;
};

struct CustomProperties
{
    std::vector<CustomPropertyEntry> entries;
    std::vector<float> values;
};

// What a material offers for the values (the material's own setters).
class CustomPropertyTarget
{
public:
    virtual ~CustomPropertyTarget() {}
    virtual void SetColor(int nameIndex, const float rgba[4]) = 0;
    virtual void SetFloat(int nameIndex, float value) = 0;
    virtual void SetMatrix(int nameIndex, const float columnMajor[16]) = 0;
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
    // The legacy emitters' particle renderer.
    kRendererLegacyParticle = 3,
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
    // Asks for the memory that filing the render queues reads beyond this
    // renderer's own fields (its game object's layer, its material slots),
    // so that a loop over many renderers finds it there; nothing by default.
    virtual void PrefetchQueueData() const {}
    virtual uint32_t GetLayer() const = 0;
    // Subtracted from the camera distance when the render loop sorts.
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterialPPtr(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    // Groups statically batched draws; 0 = not in a static batch.
    virtual int GetStaticBatchIndex() const { return 0; }

    // Recomputes the bounds first when a dirty flag is set.
    const AABB& GetWorldAABB()
    {
        if (m_TransformDirty || m_BoundsDirty)
            RefreshTransformInfo();
        return m_WorldAABB;
    }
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
    // -1 for no lightmap (stored 255).
    int GetLightmapIndexInt() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    // 254 is lightmapped, but no lightmap is bound for it.
    bool IsLightmapped() const { return m_LightmapIndex < 255; }
    bool IsLightmappedForRendering() const { return m_LightmapIndex < 254; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset) { m_LightmapTilingOffset = tilingOffset; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

    const CustomProperties* GetCustomProperties() const { return m_CustomProperties; }
    // Takes ownership (allocated with kMemRenderer); the previous block is freed.
    void SetCustomProperties(CustomProperties* properties);
    // Before a draw with a sub-shader whose property names are given: false
    // without custom properties; true (nothing set) for an empty name list;
    // otherwise the named values go to the material (a vector of one
    // component as a float, of four as a colour, a matrix of four columns;
    // other shapes are ignored) and the device forgets its cached combiners.
    bool ApplyCustomProperties(CustomPropertyTarget& material, const int* subShaderPropertyNames,
                               int nameCount) const;

protected:
    // The transform information comes first and what filing the render
    // queues reads last, next to a derived renderer's own fields (its
    // material slots), so that a frame's filing reads few lines of each
    // renderer.
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    float m_InverseUniformScale;
    int m_TransformType;
    CustomProperties* m_CustomProperties;
    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;

    void FreeCustomProperties();

private:
    // UpdateTransformInfo, then both dirty flags clear.
    void RefreshTransformInfo();
};
