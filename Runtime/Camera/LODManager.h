#pragma once
// The LOD manager: one compact record per enabled LOD group (world
// reference point, per-level switch distances, cull distance, cross-fade
// distance) and, for the camera being culled, every group's active level
// mask and cross-fade value. Record 0 stands for a disabled group: it is
// never computed, so its mask stays 0 and its renderers are culled.

#include <cstdint>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class LODGroup;

enum : int { kMaximumLODLevels = 8 };
// The fade of a renderer drawn without cross-fading.
constexpr float kLODFadeOpaque = 0.999f;

struct LODRecord
{
    Vector3f worldReferencePoint;
    float cullDistanceSquared = 0.0f;
    float distances[kMaximumLODLevels] = {};
    uint32_t levelCount = 0;
    float fadeDistance = 0.0f;
    LODGroup* group = nullptr;
    // 0 = chosen by distance.
    uint32_t forcedMask = 0;
};

class LODManager
{
public:
    LODManager();

    void AddLODGroup(LODGroup& group, const Vector3f& point, float size);
    void RemoveLODGroup(LODGroup& group);
    void UpdateGroup(int index, LODGroup& group, const Vector3f& point, float size);
    void SetReferencePoint(int index, const Vector3f& point) { m_Records[index].worldReferencePoint = point; }

    // Masks and fades of every record for this camera; the mask array.
    const uint8_t* ComputeLODMasks(const CullingParameters& parameters);
    float GetLODFade(uint32_t groupIndex, uint32_t rendererMask) const;

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    uint32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(uint32_t level) { m_MaximumLODLevel = level; }
    int GetRecordCount() const { return static_cast<int>(m_Records.size()); }
    const LODRecord& GetRecord(int index) const { return m_Records[index]; }
    uint8_t GetMask(int index) const { return m_Masks[index]; }

private:
    void ComputeRecord(int index, float cameraFactor, bool orthographic, const Vector3f& position);

    dynamic_array<uint8_t> m_Masks;
    dynamic_array<float> m_Fades;
    dynamic_array<LODRecord> m_Records;
    float m_LODBias;
    uint32_t m_MaximumLODLevel;
};

// Null before the LODGroup class is initialised.
LODManager* GetLODManagerPtr();
LODManager& GetLODManager();
void CreateLODManager();
void DestroyLODManager();
