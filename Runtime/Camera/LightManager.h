#pragma once
// The light manager: the ring of enabled lights, the scene's main light, the
// per-camera light culling into visible-light records, and the per-object
// selection of the forward and vertex-lit loops into growable byte blocks.
//
// Sections: blocks; records; the manager; per-object selection.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;
struct ShadowCullData;
struct VisibleNode;

// ---- Blocks -----------------------------------------------------------------------------------
// The render loops' growable byte block: 16-byte aligned storage that grows
// to twice its capacity (or twice the need) and is reused frame after frame.
class MemoryBlock
{
public:
    MemoryBlock() = default;
    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // Room for bytes more at the end; returns their start.
    uint8_t* Append(size_t bytes);
    template <class T>
    T* AppendArray(size_t count)
    {
        return reinterpret_cast<T*>(Append(sizeof(T) * count));
    }
    uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    size_t GetCapacity() const { return m_Capacity; }
    // Never grows; a size beyond the current one is ignored.
    void SetSize(size_t size)
    {
        if (size <= m_Size)
            m_Size = size;
    }
    void Clear() { m_Size = 0; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Size = 0;
};

// ---- Records ----------------------------------------------------------------------------------
struct ActiveLight
{
    Light* light;
    uint8_t inShadowRange;
    uint8_t visible;
    float viewDepth;
    AABB bounds;
};

struct LightImportance
{
    Light* light;
    float importance;
    uint8_t visible;
};

const int kSHCoefficientCount = 27;

// One object's forward lights; pixelLightCount + vertexLightCount light
// pointers follow it in the block.
struct ObjectLightBlock
{
    float sh[kSHCoefficientCount];
    Light* mainLight;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float pixelFade;
    float vertexFade;

    Light* const* GetLights() const { return reinterpret_cast<Light* const*>(this + 1); }
    Light* const* GetPixelLights() const { return GetLights(); }
    Light* const* GetVertexLights() const { return GetLights() + pixelLightCount; }
};

// The vertex-lit record: a count and that many light pointers.
struct VertexLightsBlock
{
    int32_t count;
    int32_t padding;
    Light* const* GetLights() const { return reinterpret_cast<Light* const*>(this + 1); }
};

using ActiveLights = dynamic_array<ActiveLight>;

// ---- The manager ------------------------------------------------------------------------------
class LightManager
{
public:
    LightManager();
    ~LightManager();

    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void UpdateMainLight(Light& light);
    void RecomputeMainLight();
    Light* GetMainLight() const { return m_MainLight; }
    float GetMainLightScore() const { return m_MainLightScore; }

    // useJob (the pre-pass path) is refused: that path never draws here, so
    // the culling always runs at once into the visible lights.
    void StartLightCulling(const ShadowCullData& cullData, bool useJob);
    void EndLightCulling();
    bool IsCullingStarted() const { return m_CullingStarted; }
    const ActiveLights& GetVisibleLights() const { return m_VisibleLights; }

    ListNode<Light>& GetLights() { return m_Lights; }

private:
    ListNode<Light> m_Lights;
    ActiveLights m_VisibleLights;
    size_t m_LightCount = 0;
    Light* m_MainLight = nullptr;
    float m_MainLightScore = 0.0f;
    const ShadowCullData* m_CullData = nullptr;
    bool m_CullingStarted = false;
};

void InitializeLightManager();
void CleanupLightManager();
// Only valid between the two.
LightManager& GetLightManager();
LightManager* GetLightManagerPtr();

// 0 excludes the light from the main-light role.
float CalculateMainLightScore(const Light& light);

void CullActiveLights(const ShadowCullData& cullData, ListNode<Light>& lights, ActiveLights& output);

// The texture the light's cookie reference resolves to, or null.
class Texture;
Texture* GetLightCookie(const Light& light);

// ---- Per-object selection ---------------------------------------------------------------------
// Writes n importance records above the scratch block's size, highest first
// (NaN importances sort last), and returns n; the caller restores the size.
int CullLightsForObject(const LightManager& manager, const AABB& worldBounds, const AABB& localBounds,
                        const Matrix4x4f& localToWorld, float inverseScale, uint32_t layerMask, MemoryBlock& scratch,
                        bool treatAsLightmapped);

// Highest importance first; NaN importances go last.
void SortLightImportances(LightImportance* entries, int count);

struct ForwardLightsSettings
{
    bool objectLightmapped = false;
    bool dualLightmaps = false;
    bool vertexLitOnly = false;
    int maxPixelLights = 0;
    bool noAddPasses = false;
    ColorRGBAf ambient;
};

// Appends one ObjectLightBlock to lights; returns its offset in the block.
size_t FindForwardLightsForObject(const LightManager& manager, const VisibleNode& node,
                                  const ForwardLightsSettings& settings, MemoryBlock& lights, MemoryBlock& scratch);
// The same with the renderer's layer as the caller read it.
size_t FindForwardLightsForObject(const LightManager& manager, const VisibleNode& node, uint32_t layer,
                                  const ForwardLightsSettings& settings, MemoryBlock& lights, MemoryBlock& scratch);
// Appends one vertex-lit record; returns its offset.
size_t FindVertexLightsForObject(const LightManager& manager, const VisibleNode& node, bool treatAsLightmapped,
                                 MemoryBlock& lights, MemoryBlock& scratch);

// The device's fixed-function light count, at most 8.
int GetMaxVertexLights();
